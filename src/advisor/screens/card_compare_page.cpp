/*
 * Shows and prints a side-by-side comparison of the cards held by a CardCompareBloc.
 * CardComparePage sends the bloc the selected ids and the spending profile. On every state change
 * it rebuilds CompareTableWidget from the page model's table and cards, and keeps the current cell
 * where it was. The table's first row holds card pictures, which ComparePictureDelegate fetches
 * when they are first painted. A last row of buttons, and the Delete key, ask the page to remove a
 * column's card. paintCompareTable draws the text rows of the same table on paged devices, for
 * both printing and writeComparePdf.
 */
#include "card_compare_page.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "advisor_conversions.h"
#include "advisor_style.h"
#include "advisor_widgets.h"
#include "app_utils.h"
#include "card_image.h"
#include "focus_ring.h"
#include "network_image_service.h"
#include "scroll_edge_hint.h"
#include "shared_widgets.h"
#include "snack_bar.h"
#include "spending_profile_source.h"
#include "title_bar.h"
#include "whole_file_save.h"

namespace quendra {
namespace as = advisor_style;
namespace {

const QString kRemoveRowLabel = QStringLiteral("비교에서 빼기");
const QString kPrintFailed = QStringLiteral("인쇄하지 못했어요.");

// Only the estimate row gets forced line breaks; every other row shows its label unchanged.
QString rowHeading(const CompareRow& row) {
    // The long label wraps in the narrow first column.
    return row.label == CompareTable::kEstimateLabel
               ? QStringLiteral("내 소비 기준\n연회비 반영\n월 혜택")
               : row.label;
}

// Builds the screen-reader text for one cell as "label, card: value". Line breaks in the cell
// become commas so it reads as one phrase. Picture cells get fixed words instead of their cell
// text, and a best cell gets a suffix.
QString cellAccessibleName(const CompareRow& row, const QString& card, int column) {
    QString name = row.label + QStringLiteral(", ") + card + QStringLiteral(": ");
    name += row.kind == CompareRow::Kind::Picture ? QStringLiteral("카드 사진")
                                                  : QString(row.cells[column]).replace('\n', ", ");
    // best may be shorter than the cells; a missing entry counts as not best.
    if (column < int(row.best.size()) && row.best[size_t(column)])
        name += QStringLiteral(" (가장 유리)");
    return name;
}

// The same accent at 12% opacity, so the tint behind a best cell stays light under its
// accent-coloured text.
QColor bestTint(const QColor& accent) {
    QColor tint = accent;
    tint.setAlphaF(0.12);
    return tint;
}

}  // namespace

// --- Drawing on pages ------------------------------------------------------------------

void paintCompareTable(QPainter& painter, QPagedPaintDevice& device, const CompareTable& table,
                       const QColor& accent) {
    // Everything is in device units: the page is the device's paintable width and height, and
    // point sizes are converted with its vertical DPI.
    const QRectF page(0, 0, device.width(), device.height());
    const double dpi = device.logicalDpiY();
    // Example: at 1200 dpi, 10 pt becomes 10 × 1200 / 72 ≈ 166.7, which the int() casts below
    // truncate to 166.
    const auto points = [dpi](int pt) { return pt * dpi / 72.0; };
    QFont title = textFont(int(points(as::kPrintTitleSizePt)), style::kWeightBold);
    QFont body = textFont(int(points(as::kPrintTextSizePt)), style::kWeightRegular);
    QFont bold = textFont(int(points(as::kPrintTextSizePt)), style::kWeightBold);
    double y = 0;
    painter.setFont(title);
    painter.setPen(QColor::fromRgba(as::kTableTextColor));
    // The title band is one and a half line heights tall, with the title centred vertically in it.
    const double titleHeight = QFontMetricsF(title).height() * 1.5;
    painter.drawText(QRectF(0, 0, page.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     CardComparePage::kTitle);
    y += titleHeight;
    const int columns = table.cardCount();
    // Labels take 22% of the width and the cards split the rest evenly. For example, 9000 units
    // wide with three cards gives 1980 for labels and 2340 per card. With no cards, the cell width
    // is 0 and only the label column is drawn.
    const double labelWidth = page.width() * 0.22;
    const double cellWidth = columns > 0 ? (page.width() - labelWidth) / columns : 0;
    const double pad = points(as::kTableCellPadding / 2);
    const QPen grid(QColor::fromRgba(as::kTableGridColor), 0);
    for (const CompareRow& row : table.rows()) {
        // Pictures are not printed; only the text rows go on paper.
        if (row.kind == CompareRow::Kind::Picture) continue;
        // The row is as tall as its tallest cell.
        double height = 0;
        // Every cell is measured in the bold font, so a best cell, which is drawn bold, still
        // fits. The very tall rectangle lets the text wrap freely within the width less the
        // padding on both sides.
        const auto measure = [&](const QString& text, const QFont& font, double width) {
            return QFontMetricsF(font)
                .boundingRect(QRectF(0, 0, width - 2 * pad, 1e6), Qt::TextWordWrap, text)
                .height();
        };
        height = measure(row.label, bold, labelWidth);
        for (int c = 0; c < columns; ++c)
            height = qMax(height, measure(row.cells[c], bold, cellWidth));
        height += 2 * pad;
        // A row that does not fit below y starts a fresh page at its top, so a row is never split
        // between two pages.
        if (y + height > page.height()) {
            device.newPage();
            y = 0;
        }
        painter.setPen(grid);
        painter.fillRect(QRectF(0, y, labelWidth, height),
                         QColor::fromRgba(as::kTableLabelBackground));
        painter.drawRect(QRectF(0, y, labelWidth, height));
        painter.setFont(bold);
        painter.setPen(QColor::fromRgba(as::kTableLabelColor));
        painter.drawText(QRectF(pad, y + pad, labelWidth - 2 * pad, height - 2 * pad),
                         Qt::TextWordWrap, row.label);
        for (int c = 0; c < columns; ++c) {
            const QRectF cell(labelWidth + c * cellWidth, y, cellWidth, height);
            const bool best = size_t(c) < row.best.size() && row.best[size_t(c)];
            if (best) painter.fillRect(cell, bestTint(accent));
            painter.setPen(grid);
            painter.drawRect(cell);
            painter.setFont(best ? bold : body);
            painter.setPen(best ? accent : QColor::fromRgba(as::kTableTextColor));
            // The star marks the best value on paper too, where the colour alone may not show.
            painter.drawText(cell.adjusted(pad, pad, -pad, -pad), Qt::TextWordWrap,
                             best ? row.cells[c] + QStringLiteral(" ★") : row.cells[c]);
        }
        y += height;
    }
}

bool writeComparePdf(const QString& path, const CompareTable& table, const QColor& accent) {
    // Drawn in memory first: the file is then written whole or not at all.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(as::kPrintMarginMm, as::kPrintMarginMm, as::kPrintMarginMm,
                                        as::kPrintMarginMm),
                              QPageLayout::Millimeter);
        writer.setTitle(CardComparePage::kTitle);
        QPainter painter;
        // If the painter cannot start on the writer, or cannot finish, nothing is saved and the
        // call reports failure.
        if (!painter.begin(&writer)) return false;
        paintCompareTable(painter, writer, table, accent);
        if (!painter.end()) return false;
    }
    try {
        // saveWholeFile reports failure by throwing WholeFileSaveError, which becomes false here.
        saveWholeFile(pdf.data(), path);
        return true;
    } catch (const WholeFileSaveError&) {
        return false;
    }
}

// --- ComparePictureDelegate -----------------------------------------------------------

void ComparePictureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // The current cell gets the app's focus ring instead of the style's.
    QStyleOptionViewItem plain = option;
    plain.state &= ~QStyle::State_HasFocus;
    // The focus state is read from the original option before it is cleared, so the app's ring is
    // still drawn for the current cell.
    const bool current = option.state & QStyle::State_HasFocus;
    const QUrl url(index.data(CompareTableWidget::kPictureUrlRole).toString());
    // Cells without a picture URL are the text cells; they are painted by the base delegate as
    // usual.
    if (url.isEmpty()) {
        QStyledItemDelegate::paint(painter, plain, index);
        if (current && option.widget) paintFocusRing(*painter, *option.widget, option.rect);
        return;
    }
    // Only the background is drawn from the style; clearing the text keeps the best-cell star from
    // showing under the picture.
    QStyleOptionViewItem background = plain;
    background.text.clear();
    QStyledItemDelegate::paint(painter, background, index);
    // The orientation comes from the item's landscape role, which setTable fills from the card.
    const CardImageLayout layout =
        cardImageLayout(false, index.data(CompareTableWidget::kLandscapeRole).toBool(),
                        CardImageOptions{true, false});
    // The picture is at most kTablePictureHeight tall and must fit inside the cell less its
    // padding. The frame height is then recomputed from the width, so a narrow cell shrinks the
    // picture but keeps its aspect ratio. Example: a cap of 80 with aspect 1.6 wants width 128; in
    // a cell leaving 110, the frame is 110 by 68.75, centred.
    const double height =
        qMin<double>(as::kTablePictureHeight, option.rect.height() - 2 * as::kTableCellPadding);
    const double width =
        qMin(height * layout.aspectRatio, double(option.rect.width() - 2 * as::kTableCellPadding));
    const QRectF frame(option.rect.center().x() - width / 2.0,
                       option.rect.center().y() - width / layout.aspectRatio / 2.0, width,
                       width / layout.aspectRatio);
    // A cache miss gives no image, and paintCardPicture then receives nullptr.
    const std::optional<QImage> image = images_.cached(url);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    paintCardPicture(*painter, frame, layout, image ? &*image : nullptr);
    painter->restore();
    if (current && option.widget) paintFocusRing(*painter, *option.widget, option.rect);
    // On a miss, a load starts, and when it finishes the view is repainted so the next paint finds
    // the image in the cache. The QPointer skips the update if the view is gone by then.
    if (!image) {
        QPointer<QWidget> view(const_cast<QWidget*>(option.widget));
        auto* self = const_cast<ComparePictureDelegate*>(this);
        images_.load(url).then(self, [view](const QImage&) {
            if (view) view->update();
        });
    }
}

// --- CompareTableWidget ---------------------------------------------------------------

CompareTableWidget::CompareTableWidget(const ScreenServices& services, QWidget* parent)
    : QTableWidget(parent), services_(services) {
    setObjectName(QStringLiteral("CompareTable"));
    setAccessibleName(CardComparePage::kTitle);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The current cell is marked by the focus ring; a filled selection would
    // read as one more "best" mark.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Tab moves focus out of the table instead of between cells; arrow keys move within it.
    setTabKeyNavigation(false);
    setWordWrap(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setShowGrid(true);
    setFont(textFont(as::kTableTextSize, style::kWeightRegular));
    // Columns have no header; the row names sit in the vertical header.
    horizontalHeader()->hide();
    // The card columns share the width beside the fixed first column, each at
    // least its own width; narrower than that, the table scrolls sideways.
    horizontalHeader()->setMinimumSectionSize(as::kTableCardColumnWidth);
    horizontalHeader()->setDefaultSectionSize(as::kTableCardColumnWidth);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The first column is the vertical header, fixed at the label width; its rows fit their
    // contents.
    verticalHeader()->setFixedWidth(as::kTableLabelColumnWidth);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setFont(textFont(as::kTableLabelSize, style::kWeightBold));
    // The delegate is parented to the table, so it lives as long as the table does.
    setItemDelegate(new ComparePictureDelegate(services_.images, this));
    // Narrower than its columns the table scrolls sideways, which it shows.
    ScrollEdgeHint::attach(this, QColor::fromRgba(as::kTableBackground));
    // The three-string arg fills %1 to %3, the int call fills the lowest remaining placeholder,
    // %4, and the last call fills %5.
    setStyleSheet(QStringLiteral("QTableWidget { gridline-color: %1; background: %5; }"
                                 "QHeaderView::section { background: %2; color: %3; border: none;"
                                 " border-bottom: 1px solid %1; padding: %4px; }")
                      .arg(QColor::fromRgba(as::kTableGridColor).name(),
                           QColor::fromRgba(as::kTableLabelBackground).name(),
                           QColor::fromRgba(as::kTableLabelColor).name())
                      .arg(as::kTableCellPadding)
                      .arg(QColor::fromRgba(palette::kWhite).name()));
}

void CompareTableWidget::setTable(const CompareTable& table, const QList<CardModel>& cards) {
    // Drops the previous table's items and header labels before the new ones are set.
    clear();
    const int columns = table.cardCount();
    setColumnCount(columns);
    // One extra row holds the remove buttons, but only when there is at least one card. For
    // example, 8 rows and 3 cards give 9 rows.
    setRowCount(int(table.rows().size()) + (columns > 0 ? 1 : 0));
    // The accent is read from preferences on each call, so a rebuild picks up a theme change.
    const QColor accent = services_.preferences.getThemeData().primary;
    QStringList headings;
    int r = 0;
    for (const CompareRow& row : table.rows()) {
        headings << rowHeading(row);
        for (int c = 0; c < columns; ++c) {
            auto* item = new QTableWidgetItem;
            const bool best = size_t(c) < row.best.size() && row.best[size_t(c)];
            if (row.kind == CompareRow::Kind::Picture) {
                // Picture cells carry no text; the delegate reads the URL and the orientation from
                // these roles.
                item->setData(kPictureUrlRole, cards[c].cardImageUrl);
                item->setData(kLandscapeRole, cards[c].isLandscapeImage());
            } else {
                item->setText(row.cells[c]);
            }
            item->setData(kBestRole, best);
            item->setData(Qt::AccessibleTextRole, cellAccessibleName(row, cards[c].qdCardName, c));
            item->setTextAlignment(Qt::AlignCenter);
            // Compared with the raw cell text, so the star added below does not affect it.
            if (row.cells[c] == CompareTable::kNone)
                item->setForeground(QColor::fromRgba(as::kTableNoneColor));
            if (best) {
                item->setFont(textFont(as::kTableTextSize, style::kWeightBold));
                item->setForeground(accent);
                item->setBackground(bestTint(accent));
                // The star is appended after the text is set. Picture cells therefore get only the
                // star, which the delegate leaves out when it draws a picture.
                item->setText(item->text() + QStringLiteral(" ★"));
            }
            setItem(r, c, item);
        }
        // Picture rows get their own height here; row 0 is fixed again after the resize below.
        if (row.kind == CompareRow::Kind::Picture) setRowHeight(r, as::kTablePictureRowHeight);
        ++r;
    }
    if (columns > 0) {
        headings << kRemoveRowLabel;
        for (int c = 0; c < columns; ++c) {
            auto* item = new QTableWidgetItem;
            // Each button cell also has an item, so the current cell and screen readers can land
            // in this row and announce the Delete key.
            item->setData(Qt::AccessibleTextRole, kRemoveRowLabel + QStringLiteral(", ") +
                                                      cards[c].qdCardName +
                                                      QStringLiteral(": Delete 키로 빼기"));
            setItem(r, c, item);
            auto* remove = new QPushButton(QStringLiteral("빼기"));
            remove->setAccessibleName(cards[c].qdCardName + QStringLiteral(" 비교에서 빼기"));
            // The buttons never take focus, so keyboard focus stays in the table, where Delete
            // does the same job.
            remove->setFocusPolicy(Qt::NoFocus);
            // c is captured by value, so each button reports its own column.
            connect(remove, &QPushButton::clicked, this, [this, c] { emit removeRequested(c); });
            setCellWidget(r, c, remove);
        }
    }
    setVerticalHeaderLabels(headings);
    resizeRowsToContents();
    if (table.rows().size() > 0 && columns > 0) {
        // The picture row keeps its own height; the others fit their text.
        verticalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
        setRowHeight(0, as::kTablePictureRowHeight);
    }
    // With no current cell, focus starts in the first card's column at row 1, below the first row.
    if (columns > 0 && !currentIndex().isValid()) setCurrentCell(1, 0);
}

void CompareTableWidget::keyPressEvent(QKeyEvent* event) {
    // Delete is handled here and never reaches the base class. With no current cell (column -1),
    // it does nothing.
    if (event->matches(QKeySequence::Delete)) {
        if (currentColumn() >= 0) emit removeRequested(currentColumn());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// --- CardComparePage ------------------------------------------------------------------

CardComparePage::CardComparePage(CardCompareBloc& bloc, SpendingProfileSource& spending,
                                 const ScreenServices& services,
                                 AdvisorConversionSettings conversions, const QStringList& ids,
                                 QWidget* parent)
    : QWidget(parent),
      bloc_(bloc),
      spending_(spending),
      services_(services),
      conversions_(conversions),
      ids_(ids) {
    setObjectName(QStringLiteral("CardComparePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    titleBar_ = new TitleBar(services_.preferences, kTitle, true, this);
    column->addWidget(titleBar_);
    status_ = new QWidget(this);
    auto* statusRow = new QHBoxLayout(status_);
    statusRow->setContentsMargins(style::kSideMargin, as::kTableCellPadding, style::kSideMargin,
                                  as::kTableCellPadding);
    // The label and the retry button are found again by their object names in onState.
    auto* statusText = makeLabel(QString(), as::kNoteSize, style::kWeightMedium, as::kNoteColor);
    statusText->setObjectName(QStringLiteral("CompareStatus"));
    statusText->setWordWrap(true);
    statusRow->addWidget(statusText, 1);
    auto* retry = new QPushButton(QStringLiteral("다시 시도"), status_);
    retry->setObjectName(QStringLiteral("CompareRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { bloc_.add<CardCompareEventRetry>(); });
    statusRow->addWidget(retry);
    column->addWidget(status_);
    table_ = new CompareTableWidget(services_, this);
    column->addWidget(table_, 1);
    connect(table_, &CompareTableWidget::removeRequested, this, [this](int c) {
        // The column is mapped to a card id through the model's tableIds when the click arrives;
        // an index outside that list is ignored.
        const QStringList& ids = bloc_.state()->pageModel().tableIds;
        if (c >= 0 && c < ids.size()) bloc_.add<CardCompareEventCardRemoved>(ids[c]);
    });
    auto* printShortcut = new QShortcut(QKeySequence::Print, this);
    // The shortcut fires only while focus is inside this page.
    printShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(printShortcut, &QShortcut::activated, this, &CardComparePage::print);

    // The signals are connected before the first events are added, so no state or spending change
    // is missed. Then onSpending and onState run once on whatever is already available, in case
    // nothing changes after request().
    connect(&bloc_, &BlocBase::stateChanged, this, &CardComparePage::onState);
    connect(&spending_, &SpendingProfileSource::changed, this, &CardComparePage::onSpending);
    bloc_.add<CardCompareEventCardsSelected>(ids_);
    spending_.request();
    onSpending();
    onState();
}

void CardComparePage::onSpending() {
    // Nothing is sent while the source waits. In any other status, even one without a profile, the
    // bloc gets the profile, the conversions read at this moment and the held cards. A changed
    // conversion setting therefore takes effect on the next spending change.
    if (spending_.status() == SpendingProfileSource::Status::Waiting) return;
    bloc_.add<CardCompareEventProfileChanged>(spending_.profile(), conversions_.read(),
                                              spending_.heldCards());
}

void CardComparePage::onState() {
    const CardComparePageModel& model = bloc_.state()->pageModel();
    QList<CardModel> cards;
    // Only columns with a loaded card are passed to the table.
    for (const CompareColumn& column : model.columns) {
        if (column.card) cards << *column.card;
    }
    auto* text = status_->findChild<QLabel*>(QStringLiteral("CompareStatus"));
    auto* retry = status_->findChild<QPushButton*>(QStringLiteral("CompareRetry"));
    QStringList notes;
    if (model.isLoading()) notes << QStringLiteral("카드 정보를 불러오는 중…");
    if (model.hasError()) notes << QStringLiteral("불러오지 못한 카드가 있습니다.");
    if (model.columns.isEmpty()) notes << QStringLiteral("비교할 카드가 없습니다.");
    // The estimate note shows only when neither the model nor the source has a profile.
    if (!model.profile && !spending_.profile())
        notes << QStringLiteral("내 소비 내역이 없어 예상 월 혜택은 계산하지 않았어요.");
    text->setText(notes.join(QLatin1Char(' ')));
    retry->setVisible(model.hasError());
    // Several notes are joined by spaces, and the strip is hidden when none applies.
    status_->setVisible(!notes.isEmpty());
    // The current cell survives the rebuild. The row is kept if it still exists, and the column is
    // clamped to the last card; for example, column 2 becomes 1 after one of three cards is
    // removed.
    const int row = table_->currentRow();
    const int column = table_->currentColumn();
    table_->setTable(model.table, cards);
    if (row >= 0 && row < table_->rowCount() && table_->columnCount() > 0)
        table_->setCurrentCell(row, qMin(column, table_->columnCount() - 1));
}

void CardComparePage::print() {
    // Prints the model's table as it is when printing runs. The paint callback returns false when
    // the painter cannot start or finish, and the failure callback shows a snack bar on the page's
    // window.
    printer_.print(
        this, kTitle,
        [this](QPagedPaintDevice& printer) {
            QPainter painter;
            if (!painter.begin(&printer)) return false;
            paintCompareTable(painter, printer, bloc_.state()->pageModel().table,
                              services_.preferences.getThemeData().primary);
            return painter.end();
        },
        [this] {
            if (QWidget* host = window()) SnackBarMessenger::of(host)->showSnackBar(kPrintFailed);
        });
}

}  // namespace quendra
