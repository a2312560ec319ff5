// The scrolling list of the catalogue tab: the collapsing search-option panel,
// the results area (loading, error, no result, or the sticky result header and
// the card rows) and the footer. Rows are painted for the visible part only,
// so a list of a thousand cards costs no more than a screenful.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include "accessibility.h"
#include "card_model.h"
#include "highlight_text.h"
#include "search_option.h"

class QPropertyAnimation;

namespace quendra {

class ProgressIndicator;
class SearchOptionPanel;

// Keyboard: Up/Down move a focus ring through the rows (the list follows it;
// past the last row the next page is asked for), Enter or Space opens the
// focused card, Home/End/PageUp/PageDown scroll. Screen readers read it as a
// list whose children are the rows.
class CatalogListView : public QAbstractScrollArea, public AccessibleControl {
    Q_OBJECT
public:
    enum class ResultsMode { Loading, Error, Empty, List };
    enum class FooterMode { None, Loading, TopLink };

    explicit CatalogListView(QWidget* parent = nullptr);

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

    int offset() const;
    int maximumOffset() const;
    void scrollToOffset(int offset);
    // Scrolls to offset 0 in the given time, ease-in-out.
    void animateToTop(int durationMs);
    bool isAnimating() const;

    // Geometry in viewport coordinates, for taps and tests.
    QRect rowRect(int index) const;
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

    // The row with the keyboard focus ring, or -1.
    int focusedRow() const { return focusedRow_; }
    // Moves the ring to a row and scrolls it into view.
    void setFocusedRow(int index);
    // Takes the focus from the control above: the first row in view gets the ring.
    void enterFromAbove();

    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    int accessibleItemCount() const override;
    AccessibleItem accessibleItem(int index) const override;
    int accessibleFocusItem() const override { return focusedRow_; }
    void accessiblePress(int item) override;

signals:
    // A vertical scroll update: offset and extent.
    void scrolled(int offset, int minimum, int maximum);
    void rowTapped(int index);
    // A right click on a row, or the menu key (Shift+F10) on the focused row.
    void rowMenuRequested(int index, const QPoint& globalPos);
    void topLinkPressed();
    void retryPressed();
    // Up on the first row: the focus goes back to the control above.
    void leftAbove();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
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
    // The first row whose top is in view below the header, or -1.
    int firstRowInView() const;
    void ensureRowVisible(int index);
    int rowsPerPage() const;
    void updateRange();
    void layoutChildren();
    void rebuildResultsWidget();
    void paintRow(QPainter& painter, int index, const QRect& rect);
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
    bool adjustingRange_ = false;
    bool usePortrait_ = true;
    QColor primary_;
    QPoint pressPoint_;
    bool pressed_ = false;
    bool draggedSincePress_ = false;
    int pressedRow_ = -1;  // drawn with the tap feedback while pressed
    int focusedRow_ = -1;
    QSet<QString> fetchingPictures_;
    QSet<QString> failedPictures_;
};

}  // namespace quendra
