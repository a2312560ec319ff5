// What the user does with their own cards in the window: add one from the
// catalogue, rename it, remove it with its approvals, import statements into
// it (file chooser or a file dropped on the window) and undo an import. Every
// question is a window-modal dialog opened without a nested event loop; a
// change to the store is announced with cardsChanged().
#pragma once

#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "add_own_card_dialog.h"
#include "import_list_dialog.h"
#include "own_card_store.h"
#include "statement_import_flow.h"

class QWidget;

namespace quendra {

class CardRepository;

class OwnCardWorkflow : public QObject {
    Q_OBJECT
public:
    // `store` gives the open store, null when it could not be opened;
    // `catalogue` searches in a search context of its own.
    OwnCardWorkflow(std::function<OwnCardStore*()> store, std::shared_ptr<CardRepository> catalogue,
                    QWidget* window);

    // The file kinds the chooser offers.
    static QString fileFilter();

    void addCard();
    void showCardMenu(qint64 cardId, const QPoint& globalPosition);
    void rename(qint64 cardId);
    void remove(qint64 cardId);
    void chooseStatement(qint64 cardId);
    void showImports(qint64 cardId);
    void importFile(qint64 cardId, const QString& path);
    // Files dropped on the window: into the only card, or the card the user picks.
    void importDropped(const QStringList& paths);

    // The dialogs last opened (null once closed), for those who drive them.
    AddOwnCardDialog* addDialog() const { return addDialog_; }
    QFileDialog* fileDialog() const { return fileDialog_; }
    QInputDialog* inputDialog() const { return input_; }
    QMessageBox* messageBox() const { return message_; }
    QMenu* cardMenu() const { return menu_; }
    ImportListDialog* importList() const { return importList_; }
    StatementImportFlow* importFlow() const { return flow_; }

signals:
    // Cards were added, renamed or removed, or approvals imported or undone.
    void cardsChanged();
    // An import ended; `imported` is false when nothing was written.
    void importEnded(bool imported, const QString& message);

private:
    OwnCardStore* openStore();
    void tell(const QString& title, const QString& text, bool warning = false);
    QString nameOf(const OwnCard& card) const;

    std::function<OwnCardStore*()> store_;
    std::shared_ptr<CardRepository> catalogue_;
    QPointer<QWidget> window_;
    QPointer<AddOwnCardDialog> addDialog_;
    QPointer<QFileDialog> fileDialog_;
    QPointer<QInputDialog> input_;
    QPointer<QMessageBox> message_;
    QPointer<QMenu> menu_;
    QPointer<ImportListDialog> importList_;
    QPointer<StatementImportFlow> flow_;
    QStringList droppedQueue_;
};

}  // namespace quendra
