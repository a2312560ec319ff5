/*
 * Builds the shared pieces of the screens through one UIUtils instance: a width-limited box, card
 * pictures, label/value rows in their loaded, loading and retry forms, message, error and loading
 * panels, the big button, and the "more" link. It also counts wrapped lines of text and posts
 * snack bars. Each builder returns a newly made widget, parentless unless a parent is passed, so
 * the caller takes ownership. Settings such as the card orientation, the theme and the online
 * state are read from AppUtils at build time.
 */
#include "uiutils.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include "app_utils.h"
#include "frame_callbacks.h"
#include "navigator.h"
#include "pixmap_label.h"
#include "shared_widgets.h"
#include "snack_bar.h"

namespace quendra {
namespace {

const QString kOfflineTitle = QStringLiteral("인터넷에 연결할 수 없습니다.");
const QString kOfflineDescription = QStringLiteral("연결 상태를 확인 후 다시 시도해주세요.");
const QString kOnlineDescription = QStringLiteral("잠시 후에 다시 시도해보세요.");
const QString kRetryText = QStringLiteral("다시 시도");
const QString kLoadingRowText = QStringLiteral("데이터 로딩중..");
const QString kLoadingTitle = QStringLiteral("데이터를 로딩중입니다.");
const QString kLoadingDescription = QStringLiteral("잠시만 기다려 주세요.");
const QString kBigButtonText = QStringLiteral("내 카드 추가하기");

// The frame of a label/value row: the label at the left, then a stretch; the
// caller adds what stands at the right edge.
QHBoxLayout* labelRowLayout(QWidget* row, const QString& label) {
    row->setFixedHeight(style::kLabelRowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* labelText = makeLabel(label, style::kLabelRowFontSize, style::kWeightMedium,
                                style::kLabelRowLabelColor);
    labelText->setObjectName(QStringLiteral("RowLabel"));
    layout->addWidget(labelText);
    // The fixed gap stays even when the window is narrow, and the stretch after it pushes what the
    // caller adds to the right edge.
    layout->addSpacing(style::kLabelRowMinGap);
    layout->addStretch();
    return layout;
}

// A row's value: at its full width when there is room, else cut at the right
// with "…", so a narrow window never pushes the row past its box.
class RowValueLabel : public QLabel {
public:
    using QLabel::QLabel;
    // A minimum width of 0 lets the layout shrink the value below its text width. paintEvent then
    // elides it instead of the row overflowing.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect box = contentsRect();
        // The text is cut to the contents width and aligned right. For example, a value too long
        // for 120 px ends in "…" within those 120 px.
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    }
};

QLabel* iconLabel(const QString& name, QRgb color, int size, QWidget* parent = nullptr) {
    auto* label = PixmapLabel::icon(name, QColor::fromRgba(color), size, parent);
    label->setFixedSize(size, size);
    // Clicks pass through to the TapArea that holds the icon.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The outlined action button: primary colour, light primary while pressed.
class BigButton : public TapArea {
public:
    BigButton(std::function<void()> onPressed, QWidget* parent)
        : TapArea(std::move(onPressed), parent) {
        setObjectName(QStringLiteral("BigButton"));
        setCornerRadius(style::kBigButtonCornerRadius);
        // A white ring stays visible on the primary-coloured fill.
        setFocusRingColour(Qt::white);
        setFixedHeight(style::kBigButtonHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(style::kBigButtonHorizontalPadding, 0,
                                style::kBigButtonHorizontalPadding, 0);
        row->setSpacing(style::kBigButtonIconGap);
        // The stretches on both sides centre the text and icon inside the full-width button.
        row->addStretch();
        auto* text = makeLabel(kBigButtonText, style::kBigButtonFontSize, style::kWeightBold,
                               style::kBigButtonTextColor, this);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(text);
        row->addWidget(iconLabel(QStringLiteral("add"), style::kBigButtonTextColor,
                                 style::kBigButtonIconSize));
        row->addStretch();
    }

    QColor background() const {
        const ThemeData theme = AppUtils::shared().getThemeData();
        // Read at each paint, so pressing switches the fill to the light primary colour at once.
        return isPressed() ? theme.primaryLight : theme.primary;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Insetting by half the pen width keeps the whole stroke inside the widget's rect.
        const double inset = style::kHairlineWidth / 2.0;
        painter.setPen(QPen(QColor::fromRgba(style::kHairlineColor), style::kHairlineWidth));
        painter.setBrush(background());
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                                style::kBigButtonCornerRadius, style::kBigButtonCornerRadius);
    }
};

// "다시 시도" underlined, with a refresh icon, centred with room above and below.
QWidget* retryLink(std::function<void()> retry) {
    // Parentless. The caller either takes this whole row or pulls the link out of it.
    auto* row = new QWidget;
    auto* outer = new QHBoxLayout(row);
    outer->setContentsMargins(0, style::kRetryVerticalPadding, 0, style::kRetryVerticalPadding);
    auto* link = new TapArea(std::move(retry), row);
    link->setObjectName(QStringLiteral("RetryLink"));
    auto* inner = new QHBoxLayout(link);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    auto* text =
        makeLabel(kRetryText, style::kRetryFontSize, style::kWeightBold, style::kRetryColor, link);
    QFont font = text->font();
    font.setUnderline(true);
    text->setFont(font);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(text);
    inner->addWidget(
        iconLabel(QStringLiteral("refresh"), style::kRetryColor, style::kRetryIconSize));
    outer->addStretch();
    outer->addWidget(link);
    outer->addStretch();
    return row;
}

}  // namespace

UIUtils& UIUtils::instance() {
    // A function-local static, made on the first call and shared after that.
    static UIUtils utils;
    return utils;
}

QWidget* UIUtils::getMaxWidthBox(QWidget* child, QMargins padding) const {
    return new MaxWidthBox(child, padding);
}

CardImageWidget* UIUtils::buildCardImage(const QString& cardImageUrl, bool isLandscapeImage,
                                         CardImageOptions options) const {
    // Read on every build, so a change made in the settings shows at the next rebuild.
    const bool portrait = AppUtils::shared().getUsePortraitCardImage();
    // cardImageLayout combines the portrait setting, the picture's own orientation and the
    // caller's options.
    return new CardImageWidget(QUrl(cardImageUrl),
                               cardImageLayout(portrait, isLandscapeImage, options));
}

QWidget* UIUtils::buildLableAndDescriptionWidget(const QString& label, const QString& description,
                                                 bool isLoaded) const {
    auto* row = new QWidget;
    QHBoxLayout* layout = labelRowLayout(row, label);
    // A loaded row shows its value. A row still loading shows a small indicator and a loading note
    // instead.
    if (isLoaded) {
        auto* value = new RowValueLabel(row);
        styleLabel(value, description, style::kLabelRowFontSize, style::kWeightSemiBold,
                   style::kLabelRowValueColor);
        value->setObjectName(QStringLiteral("RowValue"));
        layout->addWidget(value);
    } else {
        auto* indicator = new ProgressIndicator(style::kLabelRowLoadingIndicatorStroke,
                                                QColor::fromRgba(style::kLabelRowLoadingColor));
        indicator->setFixedSize(style::kLabelRowLoadingIndicatorSize,
                                style::kLabelRowLoadingIndicatorSize);
        layout->addWidget(indicator);
        layout->addSpacing(style::kLabelRowLoadingGap);
        auto* loading = makeLabel(kLoadingRowText, style::kLabelRowFontSize, style::kWeightLight,
                                  style::kLabelRowLoadingTextColor);
        loading->setObjectName(QStringLiteral("RowLoading"));
        layout->addWidget(loading);
    }
    return row;
}

QWidget* UIUtils::buildLableAndRetryWidget(const QString& label,
                                           std::function<void()> retry) const {
    auto* row = new QWidget;
    QHBoxLayout* layout = labelRowLayout(row, label);
    // The link alone, at the right edge where the value would be.
    QWidget* centred = retryLink(std::move(retry));
    // addWidget reparents the link to the row, so deleting the wrapper afterwards takes only the
    // wrapper and its layout with it. Reversing these two lines would delete the link too.
    layout->addWidget(centred->findChild<TapArea*>(QStringLiteral("RetryLink")));
    delete centred;
    return row;
}

int UIUtils::getLineNumber(const QString& text, double maxWidth) const {
    // Hard line breaks end a line as they do on screen.
    QString laidOut = text;
    // "\r\n" is replaced first, so it becomes one separator and not two.
    laidOut.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // Measured with the application font, not a widget's own font.
    QTextLayout layout(laidOut, QGuiApplication::font());
    QTextOption option;
    // A word wider than maxWidth breaks anywhere rather than overflowing on a single line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    // The count is capped: text that needs 15 lines reports 10 (kLineNumberMaxLines).
    while (lines < style::kLineNumberMaxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // A negative maxWidth is treated as 0.
        line.setLineWidth(qMax(0.0, maxWidth));
        ++lines;
    }
    layout.endLayout();
    return lines;
}

QWidget* UIUtils::buildGlobalErrorWidget(std::function<void()> retry,
                                         const QString& message) const {
    // The online state is read from the platform utilities at the time of the call.
    return buildGlobalErrorWidget(std::move(retry), message,
                                  AppUtils::shared().platformsUtils().isOnline());
}

QWidget* UIUtils::buildGlobalErrorWidget(std::function<void()> retry, const QString& message,
                                         bool isOnline) const {
    // Offline, the caller's message would mislead: the connection is the problem.
    const QString title = isOnline ? message : kOfflineTitle;
    // Online, the caller's message is the title with a "try later" note under it. Offline, both
    // texts are the fixed offline ones.
    const QString description = isOnline ? kOnlineDescription : kOfflineDescription;
    // The retry link is the panel's button, so a press calls retry.
    QWidget* panel = buildMessageWidget(title, description, retryLink(std::move(retry)));
    panel->setObjectName(QStringLiteral("ErrorPanel"));
    return panel;
}

QWidget* UIUtils::buildMessageWidget(const QString& title, const QString& description,
                                     QWidget* button) const {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("MessagePanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretches above and below centre the text block vertically.
    column->addStretch();
    auto* titleText = makeLabel(title, style::kMessageTitleFontSize, style::kWeightBold,
                                style::kMessageTitleColor);
    titleText->setObjectName(QStringLiteral("MessageTitle"));
    titleText->setAlignment(Qt::AlignCenter);
    titleText->setWordWrap(true);
    column->addWidget(titleText);
    column->addSpacing(style::kMessageTitleGap);
    auto* descriptionText = makeLabel(description, style::kMessageDescriptionFontSize,
                                      style::kWeightRegular, style::kMessageDescriptionColor);
    descriptionText->setObjectName(QStringLiteral("MessageDescription"));
    descriptionText->setAlignment(Qt::AlignCenter);
    descriptionText->setWordWrap(true);
    column->addWidget(descriptionText);
    column->addSpacing(style::kMessageButtonGap);
    // Without a button the column ends in an empty box; the layout stays the same.
    QWidget* end = button ? button : new QWidget;
    // The object name tells which case was built.
    end->setObjectName(button ? QStringLiteral("MessageButton") : QStringLiteral("MessageEmpty"));
    if (!button) end->setFixedSize(0, 0);
    column->addWidget(end, 0, Qt::AlignHCenter);
    column->addStretch();
    // Screen readers read the panel as its message; its labels stay readable one by one.
    panel->setAccessibleName(description.isEmpty() ? title
                                                   : title + QLatin1Char(' ') + description);
    return panel;
}

QWidget* UIUtils::buildLoadingIndicatorWidget() const {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("LoadingPanel"));
    auto* column = new QVBoxLayout(panel);
    // Unlike buildMessageWidget, this panel keeps the layout's default contents margins.
    column->setSpacing(0);
    column->addStretch();
    auto* indicator = new ProgressIndicator(style::kLoadingIndicatorStroke);
    indicator->setFixedSize(style::kProgressIndicatorSize, style::kProgressIndicatorSize);
    column->addWidget(indicator, 0, Qt::AlignHCenter);
    column->addSpacing(style::kLoadingIndicatorGap);
    auto* title = makeLabel(kLoadingTitle, style::kMessageTitleFontSize, style::kWeightBold,
                            style::kMessageTitleColor);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(style::kMessageTitleGap);
    auto* description = makeLabel(kLoadingDescription, style::kMessageDescriptionFontSize,
                                  style::kWeightRegular, style::kMessageDescriptionColor);
    description->setAlignment(Qt::AlignCenter);
    column->addWidget(description);
    column->addSpacing(style::kMessageButtonGap);
    column->addStretch();
    // Screen readers read the panel as one message, title then description.
    panel->setAccessibleName(kLoadingTitle + QLatin1Char(' ') + kLoadingDescription);
    return panel;
}

QWidget* UIUtils::buildBigButton(QWidget* context, std::function<void()> onPressed) const {
    // context becomes the button's parent.
    return new BigButton(std::move(onPressed), context);
}

QWidget* UIUtils::buildRightCornerMoreButton(std::function<void()> onTap,
                                             const QString& label) const {
    auto* row = new QWidget;
    auto* outer = new QHBoxLayout(row);
    outer->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the link to the right edge.
    outer->addStretch();
    auto* link = new TapArea(std::move(onTap), row);
    link->setObjectName(QStringLiteral("MoreLink"));
    auto* inner = new QHBoxLayout(link);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    auto* text = makeLabel(label, style::kMoreLinkFontSize, style::kWeightRegular,
                           style::kMoreLinkColor, link);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(text);
    inner->addWidget(iconLabel(QStringLiteral("arrow_forward_ios"), style::kMoreLinkIconColor,
                               style::kMoreLinkIconSize));
    outer->addWidget(link);
    return row;
}

void UIUtils::showSnackBar(const QString& message) const {
    // The message is captured by value. The navigator and window are looked up only when the
    // callback runs after the next frame.
    FrameCallbacks::shared().addPostFrameCallback([message] {
        Navigator* navigator = Navigator::current();
        if (!navigator) return;  // no window to show it in: dropped
        if (auto* messenger = SnackBarMessenger::of(navigator->window())) {
            messenger->showSnackBar(message);
        }
    });
    // The callback waits for a frame; make sure one comes.
    if (Navigator* navigator = Navigator::current()) {
        // update() requests a repaint, which brings the frame the callback waits for.
        navigator->window()->update();
    }
}

QFuture<void> UIUtils::openWebView() const {
    // Returns a future that is already finished and does no work.
    return QtFuture::makeReadyFuture();
}

}  // namespace quendra
