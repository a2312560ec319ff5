// The catalogue rows: their texts as laid out, their pictures and their painting.
#include <QPainter>
#include <QPointer>

#include "card_image.h"
#include "card_type_badge.h"
#include "catalog_list_view.h"
#include "catalog_style.h"
#include "network_image_service.h"
#include "shared_widgets.h"
#include "style.h"

namespace quendra {
namespace cs = catalog_style;

// Base style of a row's name; keyword hits are drawn over it in rowHighlight.
TextStyle CatalogListView::nameBase() const {
    return {textFont(cs::kBodyMediumSize, style::kWeightRegular),
            QColor::fromRgba(cs::kBodyMediumColor)};
}

TextStyle CatalogListView::summaryBase() const {
    return {textFont(cs::kBodySmallSize, style::kWeightRegular),
            QColor::fromRgba(cs::kBodySmallColor)};
}

// Keyword hits are bold, at the name's size, in the theme colour primary_ that refreshLook reads.
TextStyle CatalogListView::rowHighlight() const {
    return {textFont(cs::kBodyMediumSize, style::kWeightBold), primary_};
}

// The name with its keyword hits marked, at most one line; index must be a valid position in
// cards_.
HighlightedText CatalogListView::rowNameText(int index) const {
    const CardModel& card = cards_.at(index);
    return HighlightedText(
        highlightOccurrences(card.qdCardName, card.keywordHitInfo.convertKeywordHitList),
        nameBase(), rowHighlight(), 1);
}

HighlightedText CatalogListView::rowSummaryText(int index, int maxLines) const {
    const CardModel& card = cards_.at(index);
    TextStyle highlight = rowHighlight();
    // Only the size changes, so a hit in the summary stays bold and in primary_ but is no larger
    // than the summary text.
    highlight.font.setPixelSize(cs::kBodySmallSize);
    return HighlightedText(
        highlightOccurrences(card.getSummary(), card.keywordHitInfo.convertKeywordHitList),
        summaryBase(), highlight, maxLines, cardTypeBadgeLabel(card.getCardType()));
}

// Uses paintRow's arithmetic, measured from the panel's left edge. With side padding 16, content
// height 80, aspect ratio 0.75 and gap 12, the texts start at round(16 + 60) + 12 = 88. In a 400
// wide panel the right edge is 383, which leaves 383 - 12 - 88 = 283. A narrow panel can give zero
// or less.
int CatalogListView::rowTextWidth(int index) const {
    const CardImageLayout imageLayout =
        cardImageLayout(usePortrait_, cards_.at(index).isLandscapeImage(), CardImageOptions{});
    const int textLeft =
        qRound(cs::kRowSidePadding + cs::kRowContentHeight * imageLayout.aspectRatio) + cs::kRowGap;
    // The row's last column of pixels, inside its padding.
    const int right = panelWidth() - 1 - cs::kRowSidePadding;
    return right - cs::kRowGap - textLeft;
}

HighlightedText CatalogListView::fittedRowSummaryText(int index) const {
    const int width = rowTextWidth(index);
    return fittedRowSummaryText(index, width, rowNameText(index).heightForWidth(width));
}

HighlightedText CatalogListView::fittedRowSummaryText(int index, int width, int nameHeight) const {
    // For example, a content height of 80, a one-line name of 20 and a gap of 4 leave 56 for the
    // summary.
    const int room = cs::kRowContentHeight - nameHeight - cs::kRowTextGap;
    // In a narrow list the second line would be cut through by the row's edge.
    HighlightedText summary = rowSummaryText(index);
    // Drops one line at a time while the summary is taller than room. One line is the floor and is
    // kept even if it still overflows; paintRow's clip cuts the rest.
    for (int lines = cs::kSummaryMaxLines - 1; lines >= 1 && summary.heightForWidth(width) > room;
         --lines) {
        summary = rowSummaryText(index, lines);
    }
    return summary;
}

// Paints the white ground and side hairlines, a rounded edge under the last row, the pressed veil,
// the picture, then the name and summary centred beside it.
void CatalogListView::paintRow(QPainter& painter, int index, const QRect& rect, RowState state) {
    const bool last = index + 1 == cardCount();
    const QColor border = QColor::fromRgba(style::kHairlineColor);
    painter.fillRect(rect, Qt::white);
    painter.fillRect(QRect(rect.left(), rect.top(), style::kHairlineWidth, rect.height()), border);
    painter.fillRect(QRect(rect.right() + 1 - style::kHairlineWidth, rect.top(),
                           style::kHairlineWidth, rect.height()),
                     border);
    if (last) {
        // The rounded bottom edge that closes the panel.
        const QRectF edge(rect.left() + 0.5, rect.bottom() + 1 - cs::kPanelCornerRadius,
                          rect.width() - 1, cs::kPanelEdgeHeight + cs::kPanelCornerRadius - 0.5);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The rounded rect starts one corner radius above the row's bottom. Clipping to the strip
        // below the row hides its upper part, so only the bottom hairline and rounded corners
        // show, in the kPanelEdgeHeight that rowsBottom reserves under the last row. The
        // half-pixel offsets put the hairline on pixel centres.
        painter.setClipRect(
            QRect(rect.left(), rect.bottom() + 1, rect.width(), cs::kPanelEdgeHeight + 1));
        painter.setPen(QPen(border, style::kHairlineWidth));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(edge, cs::kPanelCornerRadius, cs::kPanelCornerRadius);
        painter.restore();
    }

    if (state.pressed) painter.fillRect(rect, QColor::fromRgba(style::kPressedVeil));

    const CardModel& card = cards_.at(index);
    // Only rows after the first have top padding (see rowHeight), so the first row's content
    // starts at its top.
    const int contentTop = rect.top() + (index > 0 ? cs::kRowVerticalPadding : 0);
    const CardImageLayout imageLayout =
        cardImageLayout(usePortrait_, card.isLandscapeImage(), CardImageOptions{});
    const double imageWidth = cs::kRowContentHeight * imageLayout.aspectRatio;
    const QRectF imageBox(rect.left() + cs::kRowSidePadding, contentTop, imageWidth,
                          cs::kRowContentHeight);
    paintCardImage(painter, index, imageBox);

    // Same arithmetic as rowTextWidth shifted by rect.left(), so the two agree on where the texts
    // begin and how wide they are.
    const int textLeft = qRound(imageBox.right()) + cs::kRowGap;
    const int textWidth = rowTextWidth(index);
    // No room is left for the texts; the picture is still painted.
    if (textWidth <= 0) return;
    const HighlightedText name = rowNameText(index);
    const int nameHeight = name.heightForWidth(textWidth);
    const HighlightedText summary = fittedRowSummaryText(index, textWidth, nameHeight);
    const int summaryHeight = summary.heightForWidth(textWidth);
    // The block height is capped at the content height, so y never rises above contentTop. A name
    // of 20, a gap of 4 and a summary of 32 give 56; with content height 80 the block starts 12
    // below contentTop.
    const int total = qMin(cs::kRowContentHeight, nameHeight + cs::kRowTextGap + summaryHeight);
    const int y = contentTop + (cs::kRowContentHeight - total) / 2;
    painter.save();
    painter.setClipRect(QRect(textLeft, contentTop, textWidth, cs::kRowContentHeight));
    name.paint(painter, QPointF(textLeft, y), textWidth);
    summary.paint(painter, QPointF(textLeft, y + nameHeight + cs::kRowTextGap), textWidth);
    painter.restore();
}

// A picture held by the image service wins over an earlier failure; an out-of-range index shows an
// empty frame.
CatalogListView::PictureLook CatalogListView::pictureLook(int index) const {
    if (index < 0 || index >= cardCount()) return PictureLook::Empty;
    const QString& url = cards_.at(index).cardImageUrl;
    if (services_.images.cached(QUrl(url))) return PictureLook::Picture;
    // Still on its way, or not asked for yet: the frame stays empty.
    return failedPictures_.contains(url) ? PictureLook::Failure : PictureLook::Empty;
}

void CatalogListView::fetchVisiblePictures() {
    if (resultsMode_ != ResultsMode::List || cardCount() == 0) return;
    NetworkImageService& images = services_.images;
    const auto [first, last] = visibleRows();
    for (int i = first; i <= last && i < cardCount(); ++i) {
        const QString url = cards_.at(i).cardImageUrl;
        // Pictures pushed out of memory are fetched again (the disk cache answers).
        if (fetchingPictures_.contains(url) || failedPictures_.contains(url) ||
            images.cached(QUrl(url))) {
            continue;
        }
        // Marked before the load starts, so a second visible row with the same URL is skipped in
        // this loop.
        fetchingPictures_.insert(url);
        // The view can be destroyed before the load ends, and each handler then returns early.
        // Otherwise the handler clears the URL from fetchingPictures_ and repaints, so
        // paintCardImage picks up the new look.
        QPointer<CatalogListView> self(this);
        images.load(QUrl(url))
            .then(this,
                  [self, url](const QImage&) {
                      if (!self) return;
                      self->fetchingPictures_.remove(url);
                      self->viewport()->update();
                  })
            .onFailed(this, [self, url](const std::exception&) {
                if (!self) return;
                self->fetchingPictures_.remove(url);
                // Once a URL is listed as failed, this method skips it and pictureLook gives the
                // failure look.
                self->failedPictures_.insert(url);
                self->viewport()->update();
            });
    }
}

void CatalogListView::paintCardImage(QPainter& painter, int index, const QRectF& box) {
    const CardModel& card = cards_.at(index);
    const CardImageLayout layout =
        cardImageLayout(usePortrait_, card.isLandscapeImage(), CardImageOptions{});
    const PictureLook look = pictureLook(index);
    const std::optional<QImage> image = look == PictureLook::Picture
                                            ? services_.images.cached(QUrl(card.cardImageUrl))
                                            : std::nullopt;
    if (look == PictureLook::Failure) paintCardPictureFailure(painter, box);
    paintCardPicture(painter, box, layout, image ? &*image : nullptr);
}

}  // namespace quendra
