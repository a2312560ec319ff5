/*
 * Chooses the shape of a card picture's frame and paints the picture, or a broken-picture mark,
 * inside a rounded frame. cardImageLayout settles the frame's aspect, a quarter turn, filling and
 * the border once; the painting functions and CardImageWidget then only read that layout. The
 * widget takes an image from the shared NetworkImageService cache when it has one; otherwise it
 * loads the image and, on the service's thread, moves to the loaded or failed phase. The
 * no-address phase shows a ProgressIndicator child, which showImage and showFailure remove before
 * repainting.
 */
#include "card_image.h"

#include <QPainter>
#include <QPainterPath>

#include "network_image_service.h"
#include "shared_widgets.h"
#include "style.h"

namespace quendra {

// For example, a portrait frame with a landscape image turns the image and fills the frame. A
// landscape frame with a portrait image neither turns nor fills, so the image is drawn at the
// frame's height and centred. forceLandscape also drops the hairline border.
CardImageLayout cardImageLayout(bool usePortraitCardImage, bool isLandscapeImage,
                                CardImageOptions options) {
    CardImageLayout layout;
    layout.portraitFrame = usePortraitCardImage || options.forcePortrait;
    // A forced landscape frame wins over the preference and over forcePortrait.
    if (options.forceLandscape) layout.portraitFrame = false;
    layout.aspectRatio =
        layout.portraitFrame ? style::kPortraitCardAspectRatio : style::kLandscapeCardAspectRatio;
    layout.quarterTurn = layout.portraitFrame && isLandscapeImage;
    layout.fill = layout.portraitFrame || isLandscapeImage;
    layout.transparentBorder = options.forceLandscape;
    return layout;
}

void paintCardPicture(QPainter& painter, const QRectF& frame, const CardImageLayout& layout,
                      const QImage* image) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (image && !image->isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(frame, style::kCardCornerRadius, style::kCardCornerRadius);
        painter.save();
        painter.setClipPath(clip, Qt::IntersectClip);
        if (layout.quarterTurn) {
            // Turned a quarter clockwise, the picture's width runs down the frame.
            painter.translate(frame.topRight());
            painter.rotate(90);
            // After the rotation about the top-right corner, x runs down and y runs left, so a
            // frame.height() by frame.width() rect at the origin covers the frame exactly.
            painter.drawImage(QRectF(0, 0, frame.height(), frame.width()), *image);
        } else if (layout.fill) {
            painter.drawImage(frame, *image);
        } else {
            // Keeps the image's aspect at the frame's height; qMax guards against a zero height. A
            // 300×600 image in a frame 100 high is drawn 50 wide, centred, and anything wider than
            // the frame is cut by the rounded clip.
            const double w = frame.height() * image->width() / qMax(1, image->height());
            painter.drawImage(QRectF(frame.center().x() - w / 2, frame.top(), w, frame.height()),
                              *image);
        }
        painter.restore();
    }
    if (!layout.transparentBorder) {
        // Half a hairline inward keeps the whole stroke inside the frame instead of straddling its
        // edge.
        const double inset = style::kHairlineWidth / 2.0;
        painter.setPen(QPen(QColor::fromRgba(style::kHairlineColor), style::kHairlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset),
                                style::kCardCornerRadius, style::kCardCornerRadius);
    }
    painter.restore();
}

// For example, a 160×100 frame gives a square of 100, so the indicator's side is 100 times
// kCardFailureIndicatorShare, centred at (80,50).
QRectF cardFailureIndicatorRect(const QRectF& frame) {
    // A square as large as the frame allows; its middle four tenths hold the indicator.
    const double square = qMin(frame.width(), frame.height());
    const double side = square * style::kCardFailureIndicatorShare;
    const QPointF centre = frame.center();
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

void paintCardPictureFailure(QPainter& painter, const QRectF& frame) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(style::kCardBrokenFill));
    painter.drawRoundedRect(frame, style::kCardCornerRadius, style::kCardCornerRadius);

    // A small picture (a hill under a sun) split by a crack.
    const QRectF mark = cardFailureIndicatorRect(frame);
    const double w = mark.width();
    // The picture spans the mark's full width and 80 % of its height, vertically centred; at()
    // maps fractions of that box to points.
    const double h = mark.height() * 0.8;
    const QRectF picture(mark.left(), mark.center().y() - h / 2, w, h);
    QPen pen(QColor::fromRgba(style::kCardBrokenMarkColor), style::kCardBrokenMarkStroke);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const auto at = [&](double x, double y) {
        return QPointF(picture.left() + w * x, picture.top() + h * y);
    };
    // The outline, open where the crack runs from the top edge to the bottom.
    painter.drawPolyline(QPolygonF{at(0.55, 0), at(0, 0), at(0, 1), at(0.4, 1)});
    painter.drawPolyline(QPolygonF{at(0.65, 0), at(1, 0), at(1, 1), at(0.5, 1)});
    // The two edges of the crack run from the outline's open ends at the top (0.55 and 0.65) to
    // those at the bottom (0.4 and 0.5).
    painter.drawPolyline(QPolygonF{at(0.55, 0), at(0.45, 0.35), at(0.6, 0.6), at(0.4, 1)});
    painter.drawPolyline(QPolygonF{at(0.65, 0), at(0.55, 0.35), at(0.7, 0.6), at(0.5, 1)});
    // The hill rises from the lower left; the circle at the upper right is the sun.
    painter.drawPolyline(QPolygonF{at(0.08, 0.85), at(0.25, 0.55), at(0.42, 0.8)});
    painter.drawEllipse(at(0.8, 0.3), w * 0.07, w * 0.07);
    painter.restore();
}

CardImageWidget::CardImageWidget(const QUrl& url, const CardImageLayout& layout, QWidget* parent)
    : QWidget(parent), url_(url), layout_(layout) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("카드 이미지"));
    // Without an address nothing is loaded, and the ProgressIndicator stays until the widget is
    // destroyed.
    if (url.isEmpty()) {
        showNoAddress();
        return;
    }
    NetworkImageService& images = NetworkImageService::shared();
    // A cached image is shown at once, so the widget never passes through a loading state.
    if (auto image = images.cached(url)) {
        showImage(*image);
        return;
    }
    // The service outlives every picture; the guard drops answers for a picture
    // that was closed meanwhile.
    QPointer<CardImageWidget> guard(this);
    // With the service as context, both continuations run on the service's thread.
    images.load(url)
        .then(&images,
              [guard](const QImage& image) {
                  if (guard) guard->showImage(image);
              })
        .onFailed(&images, [guard](const std::exception&) {
            if (guard) guard->showFailure();
        });
}

// Fits the aspect ratio inside the widget and centres it. For example, at a ratio of 0.7 in a
// 200×100 widget, the width-led height of 285.7 is too tall, so the frame becomes 70×100 at x 65.
QRectF CardImageWidget::frameRect() const {
    const double ratio = layout_.aspectRatio;
    double w = width();
    double h = w / ratio;
    if (h > height()) {
        h = height();
        w = h * ratio;
    }
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

// Fixes both sides, so the frame fills the widget exactly and frameRect adds no margins.
void CardImageWidget::setFrameHeight(int height) {
    setFixedSize(qRound(height * layout_.aspectRatio), height);
}

QSize CardImageWidget::sizeHint() const {
    constexpr int kDefaultHeight = 100;
    return {qRound(kDefaultHeight * layout_.aspectRatio), kDefaultHeight};
}

int CardImageWidget::heightForWidth(int width) const {
    return qRound(width / layout_.aspectRatio);
}

// Also removes the indicator of the no-address phase; deleting a null pointer does nothing.
void CardImageWidget::showImage(const QImage& image) {
    phase_ = Phase::Loaded;
    image_ = image;
    delete indicator_;
    indicator_ = nullptr;
    update();
}

void CardImageWidget::showNoAddress() {
    phase_ = Phase::NoAddress;
    indicator_ = new ProgressIndicator(style::kCardFailureIndicatorStroke, std::nullopt, this);
    indicator_->show();
    placeIndicator();
}

void CardImageWidget::showFailure() {
    phase_ = Phase::Failed;
    delete indicator_;
    indicator_ = nullptr;
    // The new accessible name lets a screen reader announce the failure that paintEvent draws.
    setAccessibleName(QStringLiteral("카드 이미지를 불러오지 못했습니다"));
    update();
}

// resizeEvent calls this in every phase, but only the no-address phase has an indicator.
void CardImageWidget::placeIndicator() {
    if (!indicator_) return;
    indicator_->setGeometry(cardFailureIndicatorRect(frameRect()).toRect());
}

void CardImageWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeIndicator();
}

void CardImageWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The failure fill is drawn first. paintCardPicture is then passed no image, so it adds only
    // the hairline border on top.
    if (phase_ == Phase::Failed) paintCardPictureFailure(painter, frameRect());
    paintCardPicture(painter, frameRect(), layout_, phase_ == Phase::Loaded ? &image_ : nullptr);
}

}  // namespace quendra
