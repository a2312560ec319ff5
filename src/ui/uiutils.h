// (File named uiutils.h: AUTOUIC takes any included ui_*.h for a generated form.)
// The screen pieces several screens share. Every operation builds a fresh
// widget from its arguments and the current preferences; UIUtils keeps nothing,
// so its operations are static.
#pragma once

#include <QFuture>
#include <QMargins>
#include <QString>
#include <QWidget>
#include <concepts>
#include <functional>

#include "card_image.h"
#include "screen_services.h"
#include "style.h"

namespace quendra {

class AppUtils;

// What buildCardImage needs of a card.
template <typename Card>
concept CardWithImage = requires(const Card& card) {
    { card.cardImageUrl } -> std::convertible_to<QString>;
    { card.isLandscapeImage() } -> std::convertible_to<bool>;
};

class UIUtils {
public:
    static inline const QString kDefaultErrorMessage = QStringLiteral("오류가 발생했습니다.");
    static constexpr QMargins defaultPadding() {
        return {style::kSideMargin, style::kVerticalMargin, style::kSideMargin,
                style::kVerticalMargin};
    }

    // The page background with the child in a centred column at most 700 wide.
    static QWidget* getMaxWidthBox(QWidget* child, QMargins padding = defaultPadding());

    // The card picture; its orientation follows the portrait preference unless forced.
    template <CardWithImage Card>
    static CardImageWidget* buildCardImage(const ScreenServices& services, const Card& card,
                                           CardImageOptions options = {}) {
        return buildCardImage(services, QString(card.cardImageUrl), bool(card.isLandscapeImage()),
                              options);
    }
    static CardImageWidget* buildCardImage(const ScreenServices& services,
                                           const QString& cardImageUrl, bool isLandscapeImage,
                                           CardImageOptions options = {});

    // A one-line label/value row; while not loaded the value is a loading note.
    static QWidget* buildLabelAndDescriptionWidget(const QString& label, const QString& description,
                                                   bool isLoaded);

    // The label row of a value that failed to load: the label and the retry link.
    static QWidget* buildLabelAndRetryWidget(const QString& label, std::function<void()> retry);

    // Lines the text takes at this width in the default font, at most 10.
    static int getLineNumber(const QString& text, double maxWidth);

    // The error panel; its words depend on whether the device is online.
    static QWidget* buildGlobalErrorWidget(AppUtils& preferences, std::function<void()> retry,
                                           const QString& message = kDefaultErrorMessage);
    static QWidget* buildGlobalErrorWidget(std::function<void()> retry, const QString& message,
                                           bool isOnline);

    // Title, description and an optional button, centred vertically.
    static QWidget* buildMessageWidget(const QString& title, const QString& description,
                                       QWidget* button = nullptr);

    static QWidget* buildLoadingIndicatorWidget();

    // The large add-my-card button in the action colour.
    static QWidget* buildBigButton(const AppUtils& preferences, QWidget* context,
                                   std::function<void()> onPressed);

    // A right-aligned link: the label and a forward arrow.
    static QWidget* buildRightCornerMoreButton(std::function<void()> onTap, const QString& label);

    // Shows the message after the current frame in `context`'s window; dropped
    // when there is no context or the window is gone by then.
    static void showSnackBar(QWidget* context, const QString& message);

    // Web views exist on phones only; on the desktop this completes at once.
    static QFuture<void> openWebView();

    UIUtils() = delete;
};

}  // namespace quendra
