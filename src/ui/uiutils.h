// (File named uiutils.h: AUTOUIC takes any included ui_*.h for a generated form.)
// The screen pieces several screens share. Every operation builds a fresh
// widget from its arguments and the current preferences; UIUtils keeps nothing.
#pragma once

#include <QFuture>
#include <QMargins>
#include <QString>
#include <QWidget>
#include <concepts>
#include <functional>

#include "card_image.h"
#include "style.h"

namespace quendra {

class MyCardBloc;
class MyCardModel;

// What buildCardImage needs of a card.
template <typename Card>
concept CardWithImage = requires(const Card& card) {
    { card.cardImageUrl } -> std::convertible_to<QString>;
    { card.isLandscapeImage() } -> std::convertible_to<bool>;
};

class UIUtils {
public:
    static UIUtils& instance();

    static inline const QString kDefaultErrorMessage = QStringLiteral("오류가 발생했습니다.");
    static constexpr QMargins defaultPadding() {
        return {style::kSideMargin, style::kVerticalMargin, style::kSideMargin,
                style::kVerticalMargin};
    }

    // The page background with the child in a centred column at most 700 wide.
    QWidget* getMaxWidthBox(QWidget* child, QMargins padding = defaultPadding()) const;

    // The card picture; its orientation follows the portrait preference unless forced.
    template <CardWithImage Card>
    CardImageWidget* buildCardImage(const Card& card, CardImageOptions options = {}) const {
        return buildCardImage(QString(card.cardImageUrl), bool(card.isLandscapeImage()), options);
    }
    CardImageWidget* buildCardImage(const QString& cardImageUrl, bool isLandscapeImage,
                                    CardImageOptions options = {}) const;

    // A one-line label/value row; while not loaded the value is a loading note.
    QWidget* buildLableAndDescriptionWidget(const QString& label, const QString& description,
                                            bool isLoaded) const;

    // The label row of a value that failed to load: the label and the retry link.
    QWidget* buildLableAndRetryWidget(const QString& label, std::function<void()> retry) const;

    // The summary of one of the user's cards in the my-cards list, for its selected
    // month; `retryDetail` runs from the rows of a card whose detail failed to load.
    QWidget* buildCardSummarySmall(const MyCardModel& card,
                                   std::function<void()> retryDetail = {}) const;
    // Its three label rows alone ("사용 금액", "받은 혜택", "실적 인정").
    QWidget* buildCardSummaryRows(const MyCardModel& card,
                                  std::function<void()> retryDetail = {}) const;

    // Lines the text takes at this width in the default font, at most 10.
    int getLineNumber(const QString& text, double maxWidth) const;

    // The error panel; its words depend on whether the device is online.
    QWidget* buildGlobalErrorWidget(std::function<void()> retry,
                                    const QString& message = kDefaultErrorMessage) const;
    QWidget* buildGlobalErrorWidget(std::function<void()> retry, const QString& message,
                                    bool isOnline) const;

    // Title, description and an optional button, centred vertically.
    QWidget* buildMessageWidget(const QString& title, const QString& description,
                                QWidget* button = nullptr) const;

    QWidget* buildLoadingIndicatorWidget() const;

    // The large add-my-card button in the action colour.
    QWidget* buildBigButton(QWidget* context, std::function<void()> onPressed) const;

    // A right-aligned link: the label and a forward arrow.
    QWidget* buildRightCornerMoreButton(std::function<void()> onTap, const QString& label) const;

    // Shows the message after the current frame in the navigator's window;
    // dropped when there is no navigator.
    void showSnackBar(const QString& message) const;

    // Web views exist on phones only; on the desktop this completes at once.
    QFuture<void> openWebView() const;

    // The modal month picker (September down to April of this year); "선택" sends
    // the chosen month to `bloc`. Returns at once.
    void showYearMonthPicker(QWidget* context, MyCardBloc& bloc) const;

private:
    UIUtils() = default;
};

}  // namespace quendra
