/*
 * Two-step dialog on a QStackedWidget: page 0 sends the field's trimmed text to the catalogue
 * search and lists the answers, and page 1 shows the highlighted card and lets the user add it,
 * with or without an immediate statement import. cards_ holds the results in list-row order, so a
 * row number picks its CardModel. chosen_ keeps the card confirmed on page 1 and importNowChosen_
 * records which button closed it; the caller reads both after accept. showStep moves the default
 * button and focus with the page, and a counter drops search answers that arrive after a newer
 * search has started.
 */
#include "add_own_card_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "card_repository.h"
#include "search_context_manager.h"

namespace quendra {
namespace {

// Builds a word-wrapped label that shows its text as plain text, so card names and messages are
// never read as rich text.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Adds the search page before the confirm page, so step() can map stack index 0 to Step::Search
// and any other index to Step::Confirm; the dialog then opens on the search step.
AddOwnCardDialog::AddOwnCardDialog(CardRepository& catalogue, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), pages_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("AddOwnCardDialog"));
    setWindowTitle(QStringLiteral("내 카드 추가하기"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);

    // Step 1: the card by name.
    auto* searchPage = new QWidget(pages_);
    auto* searchLayout = new QVBoxLayout(searchPage);
    auto* prompt = plainLabel(QStringLiteral("카드 이름으로 찾아보세요."), searchPage);
    searchLayout->addWidget(prompt);
    auto* row = new QHBoxLayout;
    field_ = new QLineEdit(searchPage);
    field_->setObjectName(QStringLiteral("CardNameField"));
    field_->setPlaceholderText(QStringLiteral("예: 국민 체크"));
    field_->setAccessibleName(QStringLiteral("카드 이름"));
    prompt->setBuddy(field_);
    row->addWidget(field_, 1);
    searchButton_ = new QPushButton(QStringLiteral("찾기"), searchPage);
    // Not auto-default, so focusing this button does not take the default role that showStep gives
    // to "이 카드 선택".
    searchButton_->setAutoDefault(false);
    row->addWidget(searchButton_);
    searchLayout->addLayout(row);
    status_ = plainLabel(QString(), searchPage);
    status_->setObjectName(QStringLiteral("SearchStatus"));
    searchLayout->addWidget(status_);
    results_ = new QListWidget(searchPage);
    results_->setObjectName(QStringLiteral("CardResults"));
    results_->setAccessibleName(QStringLiteral("찾은 카드"));
    searchLayout->addWidget(results_, 1);
    auto* searchButtons = new QDialogButtonBox(searchPage);
    choose_ =
        searchButtons->addButton(QStringLiteral("이 카드 선택"), QDialogButtonBox::AcceptRole);
    // Stays disabled until the result list has a current row; the currentRowChanged connection
    // below keeps it in step.
    choose_->setEnabled(false);
    searchButtons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    searchLayout->addWidget(searchButtons);
    pages_->addWidget(searchPage);

    // Step 2: confirm, then import now or later.
    auto* confirmPage = new QWidget(pages_);
    auto* confirmLayout = new QVBoxLayout(confirmPage);
    confirmLayout->addWidget(
        plainLabel(QStringLiteral("이 카드를 내 카드로 추가할까요?"), confirmPage));
    confirmName_ = plainLabel(QString(), confirmPage);
    confirmName_->setObjectName(QStringLiteral("ConfirmName"));
    QFont bold = confirmName_->font();
    bold.setBold(true);
    confirmName_->setFont(bold);
    confirmLayout->addWidget(confirmName_);
    confirmCompany_ = plainLabel(QString(), confirmPage);
    confirmLayout->addWidget(confirmCompany_);
    confirmLayout->addWidget(plainLabel(
        QStringLiteral("카드사 홈페이지에서 받은 이용내역 파일(CSV, XLSX, XLS)을 가져오면 "
                       "실적과 혜택을 계산해 드려요. 나중에 카드 메뉴에서 가져올 수도 있어요."),
        confirmPage));
    confirmLayout->addStretch();
    auto* confirmButtons = new QHBoxLayout;
    back_ = new QPushButton(QStringLiteral("이전"), confirmPage);
    back_->setAutoDefault(false);
    confirmButtons->addWidget(back_);
    confirmButtons->addStretch();
    later_ = new QPushButton(QStringLiteral("추가만 하기"), confirmPage);
    later_->setObjectName(QStringLiteral("AddLater"));
    later_->setAutoDefault(false);
    confirmButtons->addWidget(later_);
    importNow_ = new QPushButton(QStringLiteral("추가하고 이용내역 가져오기"), confirmPage);
    importNow_->setObjectName(QStringLiteral("AddAndImport"));
    // Only a starting value: showStep sets the default button again every time the page changes.
    importNow_->setDefault(true);
    confirmButtons->addWidget(importNow_);
    confirmLayout->addLayout(confirmButtons);
    pages_->addWidget(confirmPage);

    connect(field_, &QLineEdit::returnPressed, this, &AddOwnCardDialog::search);
    connect(searchButton_, &QPushButton::clicked, this, &AddOwnCardDialog::search);
    // clear() and an empty answer leave the current row at -1, which disables the choose button.
    connect(results_, &QListWidget::currentRowChanged, this,
            [this](int row) { choose_->setEnabled(row >= 0); });
    // Enter on a result presses the step's default button, "이 카드 선택".
    connect(results_, &QListWidget::itemDoubleClicked, this, [this] { confirmCurrent(); });
    // Accepting this button box does not close the dialog; it only moves to the confirm page, and
    // confirmCurrent does nothing when no valid row is current.
    connect(searchButtons, &QDialogButtonBox::accepted, this, &AddOwnCardDialog::confirmCurrent);
    connect(searchButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Going back keeps chosen_ and the results; confirming again overwrites chosen_ with the row
    // that is current then.
    connect(back_, &QPushButton::clicked, this, [this] { showStep(Step::Search); });
    connect(later_, &QPushButton::clicked, this, [this] { finish(false); });
    connect(importNow_, &QPushButton::clicked, this, [this] { finish(true); });
    resize(480, 420);
    showStep(Step::Search);
}

AddOwnCardDialog::Step AddOwnCardDialog::step() const {
    // Relies on the constructor adding the search page first.
    return pages_->currentIndex() == 0 ? Step::Search : Step::Confirm;
}

void AddOwnCardDialog::showStep(Step step) {
    pages_->setCurrentIndex(step == Step::Search ? 0 : 1);
    // Enter in the name field searches (and presses nothing while no card is
    // highlighted); on a result it chooses it; on the second step it adds.
    choose_->setDefault(step == Step::Search);
    importNow_->setDefault(step == Step::Confirm);
    if (step == Step::Search) {
        field_->setFocus();
    } else {
        importNow_->setFocus();
    }
}

void AddOwnCardDialog::search() {
    const QString keyword = field_->text().trimmed();
    // An empty or all-space name sends no request and leaves the earlier results in place.
    if (keyword.isEmpty()) {
        status_->setText(QStringLiteral("카드 이름을 입력해 주세요."));
        return;
    }
    // Each search takes the next number from searches_, and an answer is applied only while its
    // number is still the latest. Example: a first search takes 1 and a second takes 2; if the
    // answer for 1 arrives after that, 1 != 2, so it is dropped and neither its list nor its
    // searchFinished appears.
    const quint64 search = ++searches_;
    status_->setText(QStringLiteral("찾는 중…"));
    // Old results are removed before the request, so nothing can be chosen from a list that no
    // longer matches the field while the request runs.
    results_->clear();
    cards_.clear();
    // The keyword is written into the catalogue's own search context, and the model built from
    // that context is what gets sent.
    SearchContextManager& context = catalogue_.searchContext();
    context.keyword = keyword;
    // Both continuations run with this dialog as the context object, so they are not called once
    // the dialog is gone; onFailed catches any std::exception from the search.
    catalogue_.search(context.getSearchContextModel(false))
        .then(this,
              [this, search](const QList<CardModel>& cards) {
                  if (search != searches_) return;
                  showResults(cards);
                  emit searchFinished();
              })
        .onFailed(this, [this, search](const std::exception&) {
            if (search != searches_) return;
            status_->setText(
                QStringLiteral("카드를 찾지 못했어요. 연결을 확인하고 다시 찾아 주세요."));
            emit searchFinished();
        });
}

void AddOwnCardDialog::showResults(const QList<CardModel>& cards) {
    // Kept in the same order as the list items, because confirmCurrent maps a row to a card by
    // index.
    cards_ = cards;
    for (const CardModel& card : cards) {
        // Item texts are plain: a name is never read as markup.
        auto* item =
            new QListWidgetItem(card.qdCardName + QStringLiteral("  ·  ") + card.qdCardCompany);
        item->setToolTip(card.titleBenefitSummary());
        results_->addItem(item);
    }
    // With no cards the list stays empty and has no current row, so the choose button stays
    // disabled.
    if (cards.isEmpty()) {
        status_->setText(QStringLiteral("찾는 카드가 없어요. 다른 이름으로 찾아 보세요."));
        return;
    }
    status_->setText(QStringLiteral("%1개의 카드를 찾았어요. 위아래 화살표로 고르고 Enter를 "
                                    "누르세요.")
                         .arg(cards.size()));
    // Selecting the first row enables the choose button, and focusing the list lets the arrow keys
    // and Enter work at once.
    results_->setCurrentRow(0);
    results_->setFocus();
}

void AddOwnCardDialog::confirmCurrent() {
    const int row = results_->currentRow();
    // Guards against having no current row and against a row with no matching card.
    if (row < 0 || row >= cards_.size()) return;
    // A copy, so a later search that replaces cards_ does not change the chosen card.
    chosen_ = cards_[row];
    confirmName_->setText(chosen_->qdCardName);
    confirmCompany_->setText(chosen_->qdCardCompany);
    showStep(Step::Confirm);
}

void AddOwnCardDialog::finish(bool importNow) {
    // Both step-two buttons come here; without a chosen card the dialog stays open.
    if (!chosen_) return;
    // Set before accept() so that handlers of accepted already read the user's choice through
    // importNow().
    importNowChosen_ = importNow;
    accept();
}

}  // namespace quendra
