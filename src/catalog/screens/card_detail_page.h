// The card-detail screen: picture, name, summary, the four fee and brand rows,
// the apply / home-page button, and the card's main benefits. Rebuilt on every
// state of CardDetailBloc; it keeps nothing but its card id.
#pragma once

#include <QFuture>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "card_model.h"
#include "screen_services.h"
#include "scroll_page.h"

namespace quendra {

class CardDetailBloc;

// "카드이름 (가족) [특별]" gets a line break before the first "(" and then
// before the first "[" when it takes more than one line at maxWidth.
QString breakLongCardName(const QString& name, double maxWidth);

// Hands an http(s) address to the platform's URL launcher. Fails with
// "Could not launch " + address when the address is not http(s) or the
// launcher cannot open it.
QFuture<void> launchCardPage(const QString& address);

class CardDetailPage : public ScrollPage {
    Q_OBJECT
public:
    CardDetailPage(CardDetailBloc& bloc, const ScreenServices& services, QString cardId,
                   QWidget* parent = nullptr);

    const QString& cardId() const { return cardId_; }
    // The card the body shows now (the empty card while loading or on error).
    const CardModel& shownCard() const { return shown_; }
    bool isShowingError() const { return showingError_; }
    QWidget* body() const { return body_; }

    // A button below the action button for what another feature does with
    // the shown card (the root plugs it in); shown once the card is loaded.
    struct CardAction {
        QString label;
        std::function<void(const CardModel&)> run;
    };
    void addCardAction(CardAction action);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildCardPanel(const CardModel& card);
    QWidget* buildBenefitsPanel(const CardModel& card);
    void onApplyPressed();

    CardDetailBloc& bloc_;
    ScreenServices services_;
    QString cardId_;
    QList<CardAction> cardActions_;
    QPointer<QWidget> body_;
    CardModel shown_;
    bool showingError_ = false;
    // A state of this page's own card has been shown.
    bool shownOwnState_ = false;
    bool nameBroken_ = false;
};

}  // namespace quendra
