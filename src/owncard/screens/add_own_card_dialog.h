// "내 카드 추가하기": the user finds their card in the catalogue by name (the
// signed search, in a search context of its own so the catalogue tab keeps
// its own), confirms it, and says whether to import its statements now.
#pragma once

#include <QDialog>
#include <QList>
#include <optional>

#include "card_model.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace quendra {

class CardRepository;

class AddOwnCardDialog : public QDialog {
    Q_OBJECT
public:
    enum class Step { Search, Confirm };

    AddOwnCardDialog(CardRepository& catalogue, QWidget* parent = nullptr);

    Step step() const;
    QLineEdit* searchField() const { return field_; }
    QListWidget* results() const { return results_; }
    QLabel* status() const { return status_; }
    QLabel* confirmName() const { return confirmName_; }
    QPushButton* importNowButton() const { return importNow_; }
    QPushButton* laterButton() const { return later_; }
    // The card confirmed, once the dialog is accepted.
    const std::optional<CardModel>& chosenCard() const { return chosen_; }
    bool importNow() const { return importNowChosen_; }

    // Searches the catalogue for the field's text.
    void search();
    // Moves on with the highlighted result.
    void confirmCurrent();

signals:
    // The search answered (or failed); for those who wait on it.
    void searchFinished();

private:
    void showResults(const QList<CardModel>& cards);
    void showStep(Step step);
    void finish(bool importNow);

    CardRepository& catalogue_;
    QStackedWidget* pages_;
    QLineEdit* field_;
    QPushButton* searchButton_;
    QListWidget* results_;
    QLabel* status_;
    QPushButton* choose_;
    QLabel* confirmName_;
    QLabel* confirmCompany_;
    QPushButton* importNow_;
    QPushButton* later_;
    QPushButton* back_;
    QList<CardModel> cards_;
    std::optional<CardModel> chosen_;
    bool importNowChosen_ = false;
    quint64 searches_ = 0;
};

}  // namespace quendra
