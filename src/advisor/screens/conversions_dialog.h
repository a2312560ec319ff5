// The dialog that changes the ranking's conversions: the fuel price per litre
// and the worth of a point and of a mile, each a number field in won.
#pragma once

#include <QDialog>

#include "advisor_conversions.h"

class QSpinBox;

namespace quendra {

class ConversionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConversionsDialog(const AdvisorConversions& conversions, QWidget* parent = nullptr);
    AdvisorConversions conversions() const;
    QSpinBox* fuelField() const { return fuel_; }
    QSpinBox* pointField() const { return point_; }
    QSpinBox* mileField() const { return mile_; }

signals:
    void conversionsChosen(const AdvisorConversions& conversions);

private:
    QSpinBox* fuel_;
    QSpinBox* point_;
    QSpinBox* mile_;
};

}  // namespace quendra
