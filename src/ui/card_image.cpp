#include "ui/card_image.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/network_image_service.h"
#include "ui/shared_widgets.h"
#include "ui/style.h"

namespace quendra {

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
            painter.drawImage(QRectF(0, 0, frame.height(), frame.width()), *image);
        } else if (layout.fill) {
            painter.drawImage(frame, *image);
        } else {
            const double w = frame.height() * image->width() / qMax(1, image->height());
            painter.drawImage(QRectF(frame.center().x() - w / 2, frame.top(), w, frame.height()),
                              *image);
        }
        painter.restore();
    }
    if (!layout.transparentBorder) {
        const double inset = style::kHairlineWidth / 2.0;
        painter.setPen(QPen(QColor::fromRgba(style::kHairlineColor), style::kHairlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset),
                                style::kCardCornerRadius, style::kCardCornerRadius);
    }
    painter.restore();
}

QRectF cardFailureIndicatorRect(const QRectF& frame) {
    // A square as large as the frame allows; its middle four tenths hold the indicator.
    const double square = qMin(frame.width(), frame.height());
    const double side = square * style::kCardFailureIndicatorShare;
    const QPointF centre = frame.center();
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

CardImageWidget::CardImageWidget(const QUrl& url, const CardImageLayout& layout, QWidget* parent)
    : QWidget(parent), url_(url), layout_(layout) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("카드 이미지"));
    NetworkImageService& images = NetworkImageService::shared();
    if (auto image = images.cached(url)) {
        showImage(*image);
        return;
    }
    // The service outlives every picture; the guard drops answers for a picture
    // that was closed meanwhile.
    QPointer<CardImageWidget> guard(this);
    images.load(url)
        .then(&images,
              [guard](const QImage& image) {
                  if (guard) guard->showImage(image);
              })
        .onFailed(&images, [guard](const std::exception&) {
            if (guard) guard->showFailure();
        });
}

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

void CardImageWidget::showImage(const QImage& image) {
    phase_ = Phase::Loaded;
    image_ = image;
    delete indicator_;
    indicator_ = nullptr;
    update();
}

void CardImageWidget::showFailure() {
    phase_ = Phase::Failed;
    if (!indicator_) {
        indicator_ = new ProgressIndicator(style::kCardFailureIndicatorStroke, std::nullopt, this);
        indicator_->show();
    }
    placeIndicator();
    update();
}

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
    paintCardPicture(painter, frameRect(), layout_, phase_ == Phase::Loaded ? &image_ : nullptr);
}

}  // namespace quendra
