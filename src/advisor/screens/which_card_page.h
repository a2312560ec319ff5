// "어떤 카드로?": a shop (completed from the user's shops and the known
// brands) and an optional amount; below, the user's cards ranked for that
// payment with the reason of each, the plan for the month and the user's
// frequent shops with the best card for each. Draws WhichCardBloc's states.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "preferences_aware.h"
#include "screen_services.h"
#include "scroll_page.h"
#include "which_card_bloc.h"

class QCompleter;
class QLabel;
class QLineEdit;
class QStringListModel;
class QVBoxLayout;

namespace quendra {

class WhichCardPage : public ScrollPage, public PreferencesAware {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("어떤 카드로?");

    enum class View { Loading, Error, Loaded };

    WhichCardPage(WhichCardBloc& bloc, const ScreenServices& services, QWidget* parent = nullptr);

    void applyPreferences() override;

    View view() const { return view_; }
    QLineEdit* shopField() const { return shop_; }
    QLineEdit* amountField() const { return amount_; }
    QCompleter* completer() const { return completer_; }
    QLabel* amountError() const { return amountError_; }
    // The ranked cards for the typed payment (null without one).
    QWidget* choices() const { return choices_; }
    QWidget* planPanel() const { return plan_; }
    QWidget* frequentPanel() const { return frequent_; }

    void showState(const WhichCardState& state);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sendQuery();
    void rebuild();
    QWidget* buildChoices(const WhichCardAnswer& answer);
    QWidget* buildPlan(const WhichCardPageModel& model);
    QWidget* buildFrequent(const WhichCardPageModel& model);

    WhichCardBloc& bloc_;
    ScreenServices services_;
    QLineEdit* shop_;
    QLineEdit* amount_;
    QLabel* amountError_;
    QCompleter* completer_;
    QStringListModel* completions_;
    QVBoxLayout* results_;
    QPointer<QWidget> resultsBody_;
    QPointer<QWidget> choices_;
    QPointer<QWidget> plan_;
    QPointer<QWidget> frequent_;
    View view_ = View::Loading;
    std::shared_ptr<const WhichCardState> shown_;
};

}  // namespace quendra
