// The scrolling list of the catalogue tab: the collapsing search-option panel,
// the results area (loading, error, no result, or the sticky result header and
// the card rows) and the footer. Rows are painted for the visible part only,
// so a list of a thousand cards costs no more than a screenful.
#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include "card_model.h"
#include "catalog_style.h"
#include "highlight_text.h"
#include "painted_list_view.h"
#include "screen_services.h"
#include "search_option.h"

class QPropertyAnimation;

namespace quendra {

class ProgressIndicator;
class SearchOptionPanel;

// Keys, ring and screen readers as in every painted list; the first row shows
// the option panel above it and the last the footer below it (a scroll to the
// end asks for the next page, as Down on the last row does).
class CatalogListView : public PaintedListView {
    Q_OBJECT
public:
    enum class ResultsMode { Loading, Error, Empty, List };
    enum class FooterMode { None, Loading, TopLink };

    // Reads the theme and picture orientation from the services' preferences
    // and loads the card pictures through their image service.
    explicit CatalogListView(const ScreenServices& services, QWidget* parent = nullptr);

    SearchOptionPanel* optionPanel() const { return panel_; }

    // What the results area and the footer show; rebuilds them.
    void setResults(ResultsMode mode, const QList<CardModel>& cards, qint64 totalCount);
    void setFooter(FooterMode mode);
    // The result header sticks to the top while the list is not at its top.
    void setHeaderSticky(bool sticky);
    // The panel shows the selection and stays pinned while options are selected.
    void refreshOptions(const QList<SearchOption>& selected);
    // Re-reads colours and the picture orientation.
    void refreshLook();

    ResultsMode resultsMode() const { return resultsMode_; }
    FooterMode footerMode() const { return footerMode_; }
    int cardCount() const { return int(cards_.size()); }
    const QList<CardModel>& cards() const { return cards_; }
    qint64 totalCount() const { return totalCount_; }
    bool isHeaderSticky() const { return headerSticky_; }
    bool isPanelPinned() const { return pinned_; }
    QWidget* resultsWidget() const { return resultsWidget_; }
    ProgressIndicator* footerIndicator() const { return footerIndicator_; }

    int rowCount() const override { return resultsMode_ == ResultsMode::List ? cardCount() : 0; }
    int maximumOffset() const;
    void scrollToOffset(int offset);
    // Scrolls to offset 0 in the given time, ease-in-out.
    void animateToTop(int durationMs);
    bool isAnimating() const;

    // Geometry in viewport coordinates, for taps and tests.
    QRect resultHeaderRect() const;
    QRect topLinkRect() const;
    int panelHeight() const;
    // Rows currently painted (those intersecting the viewport).
    QPair<int, int> visibleRows() const;
    // The texts of a row as laid out for painting.
    HighlightedText rowNameText(int index) const;
    HighlightedText rowSummaryText(int index, int maxLines = catalog_style::kSummaryMaxLines) const;
    // The width of a row's texts, and its summary as painted there: as many
    // lines as fit under the name, the last one elided.
    int rowTextWidth(int index) const;
    HighlightedText fittedRowSummaryText(int index) const;
    QString resultHeaderText() const;
    // What a row's picture frame shows now: empty while the picture is on its
    // way (or not asked for yet), the picture, or the failure look.
    enum class PictureLook { Empty, Picture, Failure };
    PictureLook pictureLook(int index) const;

    // Content height for the current results and footer.
    int contentHeight() const;

    // Takes the focus from the control above: the first row in view gets the ring.
    void enterFromAbove();
    // Not on the sticky header nor under the pinned panel.
    int rowAt(const QPoint& point) const override;

signals:
    // A vertical scroll update: offset and extent.
    void scrolled(int offset, int minimum, int maximum);
    void topLinkPressed();
    void retryPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    QRect rowGeometry(int index) const override;
    void paintRow(QPainter& painter, int index, const QRect& rect, RowState state) override;
    AccessibleItem rowAccessibleItem(int index) const override;
    bool rowHasMenu(int) const override { return true; }
    void revealRow(int index) override;
    // The first row whose top is in view below the header, or -1.
    int firstRowInView() const override;
    int rowsPerPage() const override;
    int scrollHeight() const override { return contentHeight(); }

private:
    ScreenServices services_;
    int columnLeft() const;
    int panelWidth() const;
    int resultsTop() const;
    int restHeight() const;
    int rowsTop() const;
    int rowTop(int index) const;
    int rowHeight(int index) const;
    int rowsBottom() const;
    int footerTop() const;
    int indexAt(int contentY) const;
    void ensureRowVisible(int index);
    void layoutChildren();
    void rebuildResultsWidget();
    // Starts the fetch of every picture in view that is neither in memory nor
    // on its way; rows coming into view call it, painting never does.
    void fetchVisiblePictures();
    void paintCardImage(QPainter& painter, int index, const QRectF& box);
    void paintResultHeader(QPainter& painter, const QRect& rect);
    void paintTopLink(QPainter& painter, const QRect& rect);
    // The same, for a row whose name is already laid out at that width.
    HighlightedText fittedRowSummaryText(int index, int textWidth, int nameHeight) const;
    TextStyle nameBase() const;
    TextStyle summaryBase() const;
    TextStyle rowHighlight() const;

    SearchOptionPanel* panel_;
    QWidget* resultsWidget_ = nullptr;
    ProgressIndicator* footerIndicator_ = nullptr;
    QPropertyAnimation* toTop_ = nullptr;
    ResultsMode resultsMode_ = ResultsMode::Loading;
    FooterMode footerMode_ = FooterMode::None;
    QList<CardModel> cards_;
    qint64 totalCount_ = 0;
    bool headerSticky_ = false;
    bool pinned_ = false;
    bool usePortrait_ = true;
    QColor primary_;
    QSet<QString> fetchingPictures_;
    QSet<QString> failedPictures_;
};

}  // namespace quendra
