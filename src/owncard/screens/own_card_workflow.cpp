/*
 * Drives the user's actions on owned cards from a parent window: adding a card from the catalogue,
 * the per-card menu, renaming, removing, listing and undoing imports, and importing statement
 * files that are picked or dropped. Every action opens a non-blocking dialog and does its work in
 * that dialog's signal handlers. Each handler fetches the store again through openStore(), since
 * the store function may return null. Changes to the card list are reported with cardsChanged, and
 * each finished import with importEnded. Dropped files are imported one at a time into a single
 * card through droppedQueue_.
 */
#include "own_card_workflow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>

#include "add_own_card_dialog.h"
#include "card_repository.h"
#include "import_list_dialog.h"
#include "own_card_repository.h"
#include "statement_import_flow.h"

namespace quendra {

// Parented to the window, so it is deleted with the window. The store is held as a function that
// is called on each use, not as a pointer.
OwnCardWorkflow::OwnCardWorkflow(std::function<OwnCardStore*()> store,
                                 std::shared_ptr<CardRepository> catalogue, QWidget* window)
    : QObject(window),
      store_(std::move(store)),
      catalogue_(std::move(catalogue)),
      window_(window) {}

// Two filters separated by ";;": the statement file types first, then all files.
QString OwnCardWorkflow::fileFilter() {
    return QStringLiteral(
        "카드 이용내역 (*.csv *.tsv *.txt *.xlsx *.xls *.ods *.htm *.html);;모든 파일 (*)");
}

OwnCardStore* OwnCardWorkflow::openStore() {
    // An empty function and a null result are treated alike: a warning is shown and null is
    // returned, so each caller only has to check for null.
    OwnCardStore* store = store_ ? store_() : nullptr;
    if (!store)
        tell(QStringLiteral("내 카드"),
             QStringLiteral("내 카드 저장소를 열 수 없어 카드를 추가하거나 고칠 수 없어요."), true);
    return store;
}

void OwnCardWorkflow::tell(const QString& title, const QString& text, bool warning) {
    // Opened without blocking through open(); message_ tracks the latest box, and each box deletes
    // itself on close.
    message_ = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information, title,
                               text, QMessageBox::Ok, window_);
    message_->setObjectName(QStringLiteral("OwnCardMessage"));
    message_->setTextFormat(Qt::PlainText);
    message_->setAttribute(Qt::WA_DeleteOnClose);
    message_->open();
}

QString OwnCardWorkflow::nameOf(const OwnCard& card) const {
    return OwnCardRepository::displayName(card.name, card.nickname);
}

void OwnCardWorkflow::addCard() {
    // Needs both the store and the catalogue; if either is missing, no dialog opens.
    if (!openStore() || !catalogue_) return;
    addDialog_ = new AddOwnCardDialog(*catalogue_, window_);
    addDialog_->setAttribute(Qt::WA_DeleteOnClose);
    addDialog_->setWindowModality(Qt::WindowModal);
    // The handler captures this dialog's pointer, because addDialog_ may already point to a newer
    // dialog when the handler runs.
    connect(addDialog_, &QDialog::accepted, this, [this, dialog = addDialog_] {
        OwnCardStore* store = openStore();
        if (!store || !dialog->chosenCard()) return;
        const CardModel& chosen = *dialog->chosenCard();
        const bool importNow = dialog->importNow();
        qint64 cardId = 0;
        try {
            // A card already owned under the same catalogue id is reused instead of being added
            // twice. The notice appears only when no import follows, and cardsChanged fires only
            // for a new card.
            if (const auto held = store->cardByCatalogId(chosen.qdCardId)) {
                cardId = held->id;
                if (!importNow)
                    tell(QStringLiteral("내 카드 추가하기"),
                         QStringLiteral("\"%1\"은(는) 이미 내 카드에 있어요.").arg(nameOf(*held)));
            } else {
                cardId = store->addCard(chosen.qdCardId, chosen.qdCardName).id;
                emit cardsChanged();
            }
        } catch (const OwnCardStoreError& error) {
            tell(QStringLiteral("내 카드 추가하기"),
                 QStringLiteral("카드를 추가하지 못했어요: ") + error.message(), true);
            return;
        }
        // Reached for new and existing cards alike, so "add and import" on a card already owned
        // goes straight to the file dialog.
        if (importNow) chooseStatement(cardId);
    });
    addDialog_->open();
}

void OwnCardWorkflow::showCardMenu(qint64 cardId, const QPoint& globalPosition) {
    // Any earlier menu is deleted first, so only one card menu exists at a time.
    delete menu_;
    menu_ = new QMenu(window_);
    menu_->setObjectName(QStringLiteral("OwnCardMenu"));
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    menu_->addAction(QStringLiteral("이용내역 가져오기…"), this,
                     [this, cardId] { chooseStatement(cardId); });
    menu_->addAction(QStringLiteral("가져온 이용내역 보기"), this,
                     [this, cardId] { showImports(cardId); });
    menu_->addAction(QStringLiteral("이름 바꾸기…"), this, [this, cardId] { rename(cardId); });
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("카드 삭제…"), this, [this, cardId] { remove(cardId); });
    menu_->popup(globalPosition);
}

void OwnCardWorkflow::rename(qint64 cardId) {
    OwnCardStore* store = openStore();
    if (!store) return;
    const std::optional<OwnCard> card = store->card(cardId);
    if (!card) return;
    input_ = new QInputDialog(window_);
    input_->setObjectName(QStringLiteral("RenameDialog"));
    input_->setAttribute(Qt::WA_DeleteOnClose);
    input_->setWindowTitle(QStringLiteral("이름 바꾸기"));
    input_->setLabelText(
        QStringLiteral("\"%1\"의 새 이름 (비우면 카드 이름으로 돌아가요)").arg(card->name));
    // The field starts with the current nickname. As the label says, an empty name returns to the
    // card name, and the text is trimmed before it is stored.
    input_->setTextValue(card->nickname);
    connect(input_, &QInputDialog::textValueSelected, this, [this, cardId](const QString& text) {
        // The store is fetched again when the answer arrives, and nothing happens if it cannot be
        // opened.
        OwnCardStore* store = openStore();
        if (!store) return;
        try {
            store->renameCard(cardId, text.trimmed());
        } catch (const OwnCardStoreError& error) {
            tell(QStringLiteral("이름 바꾸기"),
                 QStringLiteral("이름을 바꾸지 못했어요: ") + error.message(), true);
            return;
        }
        emit cardsChanged();
    });
    input_->open();
}

void OwnCardWorkflow::remove(qint64 cardId) {
    OwnCardStore* store = openStore();
    if (!store) return;
    const std::optional<OwnCard> card = store->card(cardId);
    if (!card) return;
    message_ = new QMessageBox(
        QMessageBox::Question, QStringLiteral("카드 삭제"),
        QStringLiteral("\"%1\"와(과) 가져온 이용내역을 모두 지울까요? 되돌릴 수 없어요.")
            .arg(nameOf(*card)),
        QMessageBox::Yes | QMessageBox::No, window_);
    message_->setObjectName(QStringLiteral("RemoveConfirmation"));
    message_->setTextFormat(Qt::PlainText);
    // No is the default so that Enter does not delete the card and its imports.
    message_->setDefaultButton(QMessageBox::No);
    message_->setAttribute(Qt::WA_DeleteOnClose);
    connect(message_, &QMessageBox::finished, this, [this, cardId](int result) {
        if (result != QMessageBox::Yes) return;
        OwnCardStore* store = openStore();
        if (!store) return;
        try {
            store->removeCard(cardId);
        } catch (const OwnCardStoreError& error) {
            tell(QStringLiteral("카드 삭제"),
                 QStringLiteral("카드를 지우지 못했어요: ") + error.message(), true);
            return;
        }
        emit cardsChanged();
    });
    message_->open();
}

void OwnCardWorkflow::chooseStatement(qint64 cardId) {
    // Statements are downloaded from the issuers' sites: start where downloads land.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Falls back to the home folder when the downloads location does not exist.
    if (!QDir(folder).exists()) folder = QDir::homePath();
    fileDialog_ =
        new QFileDialog(window_, QStringLiteral("카드 이용내역 파일 고르기"), folder, fileFilter());
    fileDialog_->setObjectName(QStringLiteral("StatementFileDialog"));
    // Allows one existing file per pick; importFile runs only when a file is selected, never on
    // cancel.
    fileDialog_->setFileMode(QFileDialog::ExistingFile);
    fileDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    fileDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(fileDialog_, &QFileDialog::fileSelected, this,
            [this, cardId](const QString& path) { importFile(cardId, path); });
    fileDialog_->open();
}

void OwnCardWorkflow::importFile(qint64 cardId, const QString& path) {
    OwnCardStore* store = openStore();
    if (!store) return;
    // Each import runs in its own StatementImportFlow, and flow_ points to the latest one.
    flow_ = new StatementImportFlow(*store, cardId, path, window_);
    // It goes with the workflow, which goes before the store.
    flow_->setParent(this);
    // The next queued file starts whatever the outcome of this one, and goes into the same card,
    // so a drop of three files runs three flows one after another.
    connect(flow_, &StatementImportFlow::finished, this,
            [this, cardId](StatementImportFlow::Outcome outcome, const QString& message) {
                // Only a successful import changes the card's data, so cardsChanged fires only
                // then; importEnded reports every outcome together with the flow's message.
                const bool imported = outcome == StatementImportFlow::Outcome::Imported;
                if (imported) emit cardsChanged();
                emit importEnded(imported, message);
                // The next of several dropped files, once this one is done.
                if (!droppedQueue_.isEmpty()) importFile(cardId, droppedQueue_.takeFirst());
            });
    flow_->start();
}

void OwnCardWorkflow::importDropped(const QStringList& paths) {
    // With no paths, no store or no cards, nothing is imported; a hint is shown only when there
    // are no cards.
    if (paths.isEmpty()) return;
    OwnCardStore* store = openStore();
    if (!store) return;
    const QList<OwnCard> cards = store->cards();
    if (cards.isEmpty()) {
        tell(
            QStringLiteral("이용내역 가져오기"),
            QStringLiteral("먼저 \"내 카드 추가하기\"로 카드를 추가한 뒤 이용내역을 놓아 주세요."));
        return;
    }
    // Starts the first path now and replaces droppedQueue_ with the rest, which the finished
    // handler in importFile drains into the same card.
    const auto start = [this, paths](qint64 cardId) {
        droppedQueue_ = paths.mid(1);
        importFile(cardId, paths.first());
    };
    // With only one card there is nothing to ask.
    if (cards.size() == 1) {
        start(cards.first().id);
        return;
    }
    QStringList names;
    // names[i] is the display name of cards[i], so the index of the chosen text picks the card.
    for (const OwnCard& card : cards) names << nameOf(card);
    input_ = new QInputDialog(window_);
    input_->setObjectName(QStringLiteral("DropCardChoice"));
    input_->setAttribute(Qt::WA_DeleteOnClose);
    input_->setWindowTitle(QStringLiteral("이용내역 가져오기"));
    input_->setLabelText(QStringLiteral("\"%1\"을(를) 어느 카드로 가져올까요?")
                             .arg(QFileInfo(paths.first()).fileName()));
    input_->setComboBoxItems(names);
    // Not editable, so the answer is always one of names; cancelling emits nothing and imports
    // nothing.
    input_->setComboBoxEditable(false);
    connect(input_, &QInputDialog::textValueSelected, this,
            [start, cards, names](const QString& name) {
                // indexOf gives the first position whose name matches the answer.
                const qsizetype index = names.indexOf(name);
                if (index >= 0) start(cards[index].id);
            });
    input_->open();
}

void OwnCardWorkflow::showImports(qint64 cardId) {
    OwnCardStore* store = openStore();
    if (!store) return;
    const std::optional<OwnCard> card = store->card(cardId);
    if (!card) return;
    importList_ = new ImportListDialog(*store, cardId, nameOf(*card), window_);
    importList_->setAttribute(Qt::WA_DeleteOnClose);
    // An undo changes the card's data, so it is passed on as cardsChanged.
    connect(importList_, &ImportListDialog::importUndone, this, &OwnCardWorkflow::cardsChanged);
    importList_->open();
}

}  // namespace quendra
