/*
 * Shows the compare tray as a bar of chips, one per card, each with a painted remove cross, plus a
 * count and a "비교하기" button, and provides the free function that adds a card from elsewhere in the
 * app. The bar keeps no card state of its own: it listens to the tray's changed signal and
 * rebuilds every chip from tray_.cards() each time, refilling removeButtons_ in the same pass and
 * in the same order. The compare button reads tray_.ids() only when clicked. addToCompareTray
 * reports the add result in a snack bar, or, when the tray is full, pops up a self-deleting menu
 * whose actions replace one card by its index.
 */
#include "compare_tray_bar.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include "advisor_style.h"
#include "advisor_widgets.h"
#include "focus_ring.h"
#include "shared_widgets.h"
#include "uiutils.h"

namespace quendra {
namespace as = advisor_style;
namespace {

// The remove button of a chip: a cross drawn with the painter.
class RemoveCross : public TapArea {
public:
    using TapArea::TapArea;

protected:
    // Paints the tap area's own look first, then the cross on top. A square of kTrayCloseIconSize
    // is centred in the widget and inset by a quarter of its side on every edge, so both diagonals
    // span half the icon. For example, a 16 px icon gives a 4 px inset and an 8 px cross.
    void paintEvent(QPaintEvent* event) override {
        TapArea::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(as::kTrayChipTextColor), as::kTrayCloseStroke));
        const QRectF box(QPointF(0, 0), QSizeF(as::kTrayCloseIconSize, as::kTrayCloseIconSize));
        const QRectF cross = box.translated(QRectF(rect()).center() - box.center());
        const double inset = as::kTrayCloseIconSize / 4.0;
        const QRectF inner = cross.adjusted(inset, inset, -inset, -inset);
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
    }
};

// A card's name in its chip: cut with "…" when the chip is narrower.
class ChipName : public QLabel {
public:
    // The accessible name keeps the full card name, so a screen reader gets it whole even when the
    // painted text is cut short.
    ChipName(const QString& name, QWidget* parent) : QLabel(parent) {
        styleLabel(this, name, as::kTrayChipTextSize, style::kWeightMedium, as::kTrayChipTextColor);
        setAccessibleName(name);
    }
    // Elides the full text to the width of the contents rect. paintEvent and drawnNames both use
    // it, so the names that drawnNames reports match the painted text exactly.
    QString shownText() const {
        return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    }
    // A minimum width of 0 lets the layout squeeze the chip below its text width, so the name gets
    // elided instead of the chip overflowing. The height stays QLabel's own, and rebuild sets a
    // separate floor of kTrayChipHeight.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    // Replaces QLabel's painting so the text is drawn elided at the current width instead of
    // clipped.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
    }
};

}  // namespace

// Row order is the count label, the chips strip (stretch factor 1, so it takes the spare width),
// then the compare button. The constructor ends with rebuild, so an empty tray leaves the bar
// hidden from the start.
CompareTrayBar::CompareTrayBar(CompareTray& tray, QWidget* parent) : QWidget(parent), tray_(tray) {
    setObjectName(QStringLiteral("CompareTrayBar"));
    setAccessibleName(QStringLiteral("비교함"));
    setFixedHeight(as::kTrayHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(as::kTrayPadding, as::kTrayPadding, as::kTrayPadding, as::kTrayPadding);
    row->setSpacing(as::kTrayPadding);
    count_ =
        makeLabel(QString(), as::kTrayChipTextSize, style::kWeightBold, as::kTrayChipTextColor);
    row->addWidget(count_);
    chips_ = new QWidget(this);
    auto* chipRow = new QHBoxLayout(chips_);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(as::kTrayPadding / 2);
    row->addWidget(chips_, 1);
    compare_ = new QPushButton(QStringLiteral("비교하기"), this);
    compare_->setObjectName(QStringLiteral("CompareButton"));
    compare_->setFont(textFont(as::kTrayButtonTextSize, style::kWeightBold));
    compare_->setMinimumHeight(as::kTrayChipHeight);
    // Filled in the theme colour when it compares, grey when it cannot yet.
    compare_->setStyleSheet(
        QStringLiteral("#CompareButton { background: palette(highlight); color: "
                       "palette(highlighted-text); border: none; border-radius: %1px; "
                       "padding: 0 %2px; }"
                       "#CompareButton:disabled { background: %3; color: %4; }")
            .arg(as::kTrayButtonRadius)
            .arg(as::kTrayButtonPadding)
            .arg(QColor::fromRgba(as::kTrayButtonDisabledBackground).name(),
                 QColor::fromRgba(as::kTrayButtonDisabledText).name()));
    FocusRing::attach(compare_, as::kTrayButtonRadius);
    // The ids are read when the button is clicked, not when it is created, so the signal always
    // carries the tray's current cards.
    connect(compare_, &QPushButton::clicked, this, [this] { emit compareRequested(tray_.ids()); });
    row->addWidget(compare_);
    // Every change to the tray replaces all the chips. Nothing is patched in place.
    connect(&tray_, &CompareTray::changed, this, &CompareTrayBar::rebuild);
    rebuild();
}

// Finds the labels by object name and keeps only visible ChipName instances. Chips from an earlier
// rebuild stay children of chips_ until their deleteLater runs, but rebuild hides them first, so
// the isVisible check leaves them out.
QStringList CompareTrayBar::drawnNames() const {
    QStringList names;
    for (const QLabel* name : chips_->findChildren<QLabel*>(QStringLiteral("CompareChipName"))) {
        if (const auto* chip = dynamic_cast<const ChipName*>(name); chip && chip->isVisible())
            names << chip->shownText();
    }
    return names;
}

// Full names in tray order, taken from the tray itself rather than from the widgets.
QStringList CompareTrayBar::shownNames() const {
    QStringList names;
    for (const CompareTrayCard& card : tray_.cards()) names << card.name;
    return names;
}

// removeButtons_ is cleared first, so it never points at buttons whose chips are about to be
// deleted.
void CompareTrayBar::rebuild() {
    removeButtons_.clear();
    QLayout* chipRow = chips_->layout();
    // Empties the layout completely. This includes the trailing stretch from the previous pass,
    // which has no widget and is only deleted.
    while (QLayoutItem* item = chipRow->takeAt(0)) {
        // A chip may be the one whose remove button is running this.
        if (QWidget* chip = item->widget()) {
            // Hiding takes the old chip off screen at once and keeps drawnNames from counting it.
            // Deletion is deferred because the click handler of its remove button may still be
            // running.
            chip->hide();
            chip->deleteLater();
        }
        delete item;
    }
    for (const CompareTrayCard& card : tray_.cards()) {
        auto* chip = new QWidget(chips_);
        chip->setObjectName(QStringLiteral("CompareChip"));
        chip->setMaximumWidth(as::kTrayChipMaxWidth);
        chip->setFixedHeight(as::kTrayChipHeight);
        chip->setAttribute(Qt::WA_StyledBackground, true);
        chip->setStyleSheet(QStringLiteral("#CompareChip { background: %1; border-radius: %2px; }")
                                .arg(QColor::fromRgba(as::kTrayChipColor).name())
                                .arg(as::kTrayChipRadius));
        auto* layout = new QHBoxLayout(chip);
        layout->setContentsMargins(as::kTrayChipRadius / 2, 0, as::kTrayPadding / 2, 0);
        layout->setSpacing(as::kTrayPadding / 2);
        auto* name = new ChipName(card.name, chip);
        name->setObjectName(QStringLiteral("CompareChipName"));
        name->setMinimumWidth(as::kTrayChipHeight);
        name->setToolTip(card.name);
        layout->addWidget(name, 1);
        // The id is captured by value, so each remove button removes its card by id rather than by
        // its position in the row.
        const QString id = card.id;
        auto* remove = new RemoveCross([this, id] { tray_.remove(id); }, chip);
        remove->setAccessibleName(card.name + QStringLiteral(" 비교함에서 빼기"));
        // The remove button is a square kTrayPadding smaller than the chip height. A corner radius
        // of half that side makes it round.
        remove->setFixedSize(as::kTrayChipHeight - as::kTrayPadding,
                             as::kTrayChipHeight - as::kTrayPadding);
        remove->setCornerRadius((as::kTrayChipHeight - as::kTrayPadding) / 2.0);
        layout->addWidget(remove);
        chipRow->addWidget(chip);
        removeButtons_ << remove;
    }
    // The trailing stretch keeps the chips packed to the left. The cast relies on chips_ having
    // the QHBoxLayout made in the constructor.
    static_cast<QHBoxLayout*>(chipRow)->addStretch(1);
    // Shows the card count over the tray's limit, for example "2/" followed by kMaxCards when two
    // cards are held.
    count_->setText(QStringLiteral("%1/%2").arg(tray_.cards().size()).arg(CompareTray::kMaxCards));
    count_->setAccessibleName(QStringLiteral("비교함 %1장").arg(tray_.cards().size()));
    // A comparison needs at least two cards. The tooltip explains this only while the button is
    // disabled, and is empty otherwise.
    compare_->setEnabled(tray_.cards().size() >= 2);
    compare_->setToolTip(
        compare_->isEnabled() ? QString() : QStringLiteral("두 장 이상 담으면 비교할 수 있어요"));
    setVisible(!tray_.cards().isEmpty());
}

// Fills the background, then draws a top border kHairlineWidth high across the full width.
void CompareTrayBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(as::kTrayBackground));
    painter.fillRect(QRect(0, 0, width(), style::kHairlineWidth),
                     QColor::fromRgba(as::kTrayBorder));
}

// Returns nullptr when the card was added or was already in the tray. In both cases a snack bar
// says so and no menu is made.
QMenu* addToCompareTray(CompareTray& tray, const CompareTrayCard& card, QWidget* context) {
    switch (tray.add(card)) {
        case CompareTray::AddResult::Added:
            // The tray may be out of sight (on a card's detail): say it was added.
            UIUtils::showSnackBar(context, QStringLiteral("비교함에 담았어요. (%1/%2)")
                                               .arg(tray.cards().size())
                                               .arg(CompareTray::kMaxCards));
            return nullptr;
        case CompareTray::AddResult::AlreadyIn:
            UIUtils::showSnackBar(context, QStringLiteral("이미 비교함에 담긴 카드예요."));
            return nullptr;
        // A full tray falls through to the replacement menu below.
        case CompareTray::AddResult::Full:
            break;
    }
    // The menu is parented to context and deletes itself on close, so the returned pointer is
    // valid only while the menu stays open.
    auto* menu = new QMenu(context);
    menu->setObjectName(QStringLiteral("CompareReplaceMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setTitle(
        QStringLiteral("비교함은 %1장까지예요. 어느 카드와 바꿀까요?").arg(CompareTray::kMaxCards));
    // The title is repeated as a disabled first action, so the popup shows it as a heading that
    // cannot be clicked.
    QAction* title = menu->addAction(menu->title());
    title->setEnabled(false);
    menu->addSeparator();
    // Each action captures the slot index i and the new card by value, and the tray by reference.
    // Choosing "X 대신 담기" replaces the card at that index as it stood when the menu was built.
    const QList<CompareTrayCard> cards = tray.cards();
    for (int i = 0; i < cards.size(); ++i) {
        menu->addAction(cards[i].name + QStringLiteral(" 대신 담기"), menu,
                        [&tray, i, card] { tray.replace(i, card); });
    }
    menu->addSeparator();
    // "취소" has no handler: choosing it just closes the menu.
    menu->addAction(QStringLiteral("취소"));
    // The menu pops up over the centre of context when it is visible, and at the mouse cursor
    // otherwise.
    const QPoint at = context && context->isVisible()
                          ? context->mapToGlobal(context->rect().center())
                          : QCursor::pos();
    menu->popup(at);
    return menu;
}

}  // namespace quendra
