// The catalogue's top bar (the title or the search field with its clear
// button and actions) and the floating go-to-top button.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace quendra {

class TapArea;

// The search field. A syllable still being composed by the input method is
// part of the keyword: keywordEdited carries the whole visible text (committed
// and composing) on every typed or composed change.
class KeywordField : public QLineEdit {
    Q_OBJECT
public:
    explicit KeywordField(QWidget* parent = nullptr);
    QString visibleText() const;

signals:
    void keywordEdited(const QString& text);
    // Escape: the same as the clear button.
    void escapePressed();
    // Down: on into the results.
    void downPressed();

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString preedit_;
    bool inInputMethodEvent_ = false;
};

// The top bar: the title style ("카드 검색" and a search icon) or the field.
class CatalogSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit CatalogSearchBar(QWidget* parent = nullptr);

    // Shows the field or the title and sets the field's text, cursor at the end.
    void rebuild(bool bottomNavigationStyle, bool searchOptionVisible, const QString& keyword);
    bool isFieldShown() const { return fieldShown_; }
    bool isBottomNavigationStyle() const { return bottomNavigation_; }
    KeywordField* field() const { return field_; }
    TapArea* clearButton() const { return clear_; }
    // An icon button at the right end, in both styles.
    TapArea* addAction(const QString& iconName, const QString& accessibleName,
                       std::function<void()> onPressed);
    QList<TapArea*> actions() const { return actions_; }
    TapArea* searchButton() const { return search_; }
    QLabel* title() const { return title_; }

signals:
    void textEdited(const QString& text);
    void clearPressed();
    void searchPressed();
    void downPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeClearButton();

    QLabel* title_;
    TapArea* search_;
    QWidget* fieldBox_;
    KeywordField* field_;
    TapArea* clear_;
    QWidget* actionsBox_;
    QList<TapArea*> actions_;
    bool fieldShown_ = false;
    bool bottomNavigation_ = true;
};

// The floating round button that brings the list back to its top (`clicked`).
class GoToTopButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GoToTopButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quendra
