// The card picture: a frame of fixed aspect ratio whose orientation follows
// the portrait preference unless a caller forces one, and the picture placed
// in it (turned, stretched or fitted to the height).
#pragma once

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "accessibility.h"

namespace quendra {

class ProgressIndicator;

struct CardImageOptions {
    bool forceLandscape = false;
    bool forcePortrait = false;
};

// How a picture sits in its frame.
struct CardImageLayout {
    bool portraitFrame = false;
    double aspectRatio = 0;    // width : height
    bool quarterTurn = false;  // clockwise
    bool fill = false;         // stretched to the frame; otherwise scaled to its height and centred
    bool transparentBorder = false;

    bool operator==(const CardImageLayout&) const = default;
};

// `usePortraitCardImage` is the preference; `isLandscapeImage` the card's picture kind.
CardImageLayout cardImageLayout(bool usePortraitCardImage, bool isLandscapeImage,
                                CardImageOptions options);

// Paints a card picture in its frame: the picture (when there is one) turned,
// stretched or fitted as the layout says, clipped to the rounded frame, then
// the hairline border unless it is transparent. The list rows and
// CardImageWidget both paint through it.
void paintCardPicture(QPainter& painter, const QRectF& frame, const CardImageLayout& layout,
                      const QImage* image);
// The square of the failure look, centred in the frame.
QRectF cardFailureIndicatorRect(const QRectF& frame);
// Paints the look of a picture that could not be fetched: the frame filled in
// a neutral grey with a broken-picture mark in its middle. Nothing moves, so
// it never reads as loading.
void paintCardPictureFailure(QPainter& painter, const QRectF& frame);

class CardImageWidget : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }

    // NoAddress: the card has no picture address (yet); screens whose card is
    // still on its way show this as loading, with the progress indicator.
    enum class Phase { NoAddress, Loading, Loaded, Failed };

    CardImageWidget(const QUrl& url, const CardImageLayout& layout, QWidget* parent = nullptr);

    const CardImageLayout& imageLayout() const { return layout_; }
    const QUrl& url() const { return url_; }
    Phase phase() const { return phase_; }
    // The frame inside the widget: the largest rectangle of the aspect ratio, centred.
    QRectF frameRect() const;
    // Sizes the widget to a frame of this height.
    void setFrameHeight(int height);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showImage(const QImage& image);
    void showNoAddress();
    void showFailure();
    void placeIndicator();

    QUrl url_;
    CardImageLayout layout_;
    Phase phase_ = Phase::Loading;
    QImage image_;
    ProgressIndicator* indicator_ = nullptr;
};

}  // namespace quendra
