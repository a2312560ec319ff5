/*
 * Drives the which-card page through two events. Started loads the cards once and builds an
 * advisor from them; QueryChanged stores the typed shop and amount and ranks again. Every state
 * this bloc emits points to the one pageModel_, which is updated in place, so between emissions
 * only the state's kind differs. The advisor and its completions, frequent shops and plan are set
 * together, and only after a successful load. Until then a query only records its text and any
 * amount error. A failed load leaves the advisor unset, so a later Started loads again.
 */
#include "which_card_bloc.h"

#include <QPointer>
#include <QRegularExpression>

#include "advisor_log.h"
#include "card_terms.h"

namespace quendra {

using Kind = WhichCardState::Kind;

QString WhichCardState::toString() const {
    switch (kind_) {
        case Kind::Initial:
            return instanceText("WhichCardStateInitial");
        case Kind::Loading:
            return instanceText("WhichCardStateLoading");
        case Kind::Loaded:
            return instanceText("WhichCardStateLoaded");
        case Kind::Error:
            return instanceText("WhichCardStateError");
    }
    // Reached only for a kind value outside the four enumerators.
    return {};
}

// The initial state carries its own empty page model, not pageModel_; only states emitted later
// share pageModel_.
WhichCardBloc::WhichCardBloc(Load load, MerchantClassFunction classOf,
                             std::function<AdvisorConversions()> conversions, QObject* parent)
    : Bloc(QStringLiteral("WhichCardBloc"),
           std::make_shared<const WhichCardState>(Kind::Initial,
                                                  std::make_shared<WhichCardPageModel>()),
           parent),
      load_(std::move(load)),
      classOf_(std::move(classOf)),
      conversions_(std::move(conversions)) {
    on<WhichCardEventStarted>(
        [this](const auto& event, const auto& emitter) { _onStarted(event, emitter); });
    on<WhichCardEventQueryChanged>(
        [this](const auto& event, const auto& emitter) { _onQueryChanged(event, emitter); });
}

// Commas and spaces are removed first, so "15,000원" becomes "15000원" and takes the fast path of
// one to twelve digits with an optional 원, giving 15000. Anything else, such as "1만 5천원", is given
// to CardTermsReader::readWon as the trimmed original text, with 원 appended when it is absent.
// Empty text, zero, negatives and amounts above kMaxAmount all give none.
std::optional<qint64> WhichCardBloc::parseAmount(const QString& text) {
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    plain.remove(QLatin1Char(' '));
    if (plain.isEmpty()) return std::nullopt;
    std::optional<qint64> amount;
    static const QRegularExpression digits(QStringLiteral("^\\d{1,12}원?$"));
    if (digits.match(plain).hasMatch()) {
        if (plain.endsWith(QStringLiteral("원"))) plain.chop(1);
        amount = plain.toLongLong();
    } else {
        const QString written = text.trimmed();
        amount = CardTermsReader::readWon(
            written.endsWith(QStringLiteral("원")) ? written : written + QStringLiteral("원"));
    }
    if (!amount || *amount <= 0 || *amount > kMaxAmount) return std::nullopt;
    return amount;
}

void WhichCardBloc::emitKind(Kind kind, const EmitterPtr& emitter) {
    (*emitter)(std::make_shared<const WhichCardState>(kind, pageModel_));
}

void WhichCardBloc::_onStarted(const std::shared_ptr<const WhichCardEventStarted>&,
                               const EmitterPtr& emitter) {
    // Ignored once loaded or while a load runs, so repeated Started events never start a second
    // load; after a failure both flags are clear and it loads again.
    if (pageModel_->advisor || pageModel_->isLoading) return;
    pageModel_->isLoading = true;
    pageModel_->errorMessage.clear();
    emitKind(Kind::Loading, emitter);
    // The QPointer lets the continuations detect that the bloc was destroyed before the load
    // finished.
    QPointer<WhichCardBloc> self(this);
    load_()
        .then(this,
              [self, emitter](const WhichCardData& data) {
                  // A result for a destroyed bloc or a closed emitter is dropped without touching
                  // the model.
                  if (!self || emitter->isDone()) return;
                  WhichCardPageModel& model = *self->pageModel_;
                  model.isLoading = false;
                  try {
                      auto advisor = std::make_shared<const WhichCardAdvisor>(
                          data.cards, data.history, self->classOf_, self->conversions_());
                      // These are derived before the advisor is stored, so an exception from them
                      // or from the constructor leaves advisor unset and Started can retry.
                      model.completions = advisor->completions();
                      model.frequentShops = advisor->frequentShops();
                      model.plan = advisor->plan();
                      model.unreadCards = data.unreadCards;
                      model.advisor = std::move(advisor);
                      // Ranks a shop that was typed while the load was still running.
                      self->answer();
                      self->emitKind(Kind::Loaded, emitter);
                  } catch (const std::exception& error) {
                      qCWarning(lcAdvisor).noquote()
                          << "which card: cards not read:" << error.what();
                      model.errorMessage = kLoadFailedMessage;
                      self->emitKind(Kind::Error, emitter);
                  }
              })
        .onFailed(this, [self, emitter](const std::exception& error) {
            // Logged before the self check, so the failure is recorded even when the bloc is gone.
            qCWarning(lcAdvisor).noquote() << "which card: cards not loaded:" << error.what();
            if (!self || emitter->isDone()) return;
            self->pageModel_->isLoading = false;
            self->pageModel_->errorMessage = kLoadFailedMessage;
            self->emitKind(Kind::Error, emitter);
        });
}

void WhichCardBloc::_onQueryChanged(const std::shared_ptr<const WhichCardEventQueryChanged>& event,
                                    const EmitterPtr& emitter) {
    pageModel_->shop = event->shop.trimmed();
    pageModel_->amountText = event->amount.trimmed();
    answer();
    // The kind is derived from the model, so typing while loading or after an error keeps that
    // kind instead of reporting Loaded.
    emitKind(pageModel_->advisor                   ? Kind::Loaded
             : pageModel_->isLoading               ? Kind::Loading
             : !pageModel_->errorMessage.isEmpty() ? Kind::Error
                                                   : Kind::Initial,
             emitter);
}

// Clears the previous answer and amount error, then ranks only when there is an advisor, a
// non-empty shop and no amount error. An empty amount text passes none, so rank uses the usual
// amount at that shop. An unreadable amount sets amountError and leaves no answer.
void WhichCardBloc::answer() {
    WhichCardPageModel& model = *pageModel_;
    model.amountError.clear();
    model.answer.reset();
    std::optional<qint64> amount;
    if (!model.amountText.isEmpty()) {
        amount = parseAmount(model.amountText);
        if (!amount) model.amountError = kAmountUnreadable;
    }
    if (!model.advisor || model.shop.isEmpty() || !model.amountError.isEmpty()) return;
    model.answer = model.advisor->rank(model.shop, amount);
}

}  // namespace quendra
