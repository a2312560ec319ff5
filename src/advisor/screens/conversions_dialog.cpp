/*
 * Edits the ranking's conversions in three won spin boxes seeded from the given values. Acceptance
 * emits conversionsChosen with the values read back from the fields, and cancelling emits nothing.
 */
#include "conversions_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quendra {

namespace {

// Returns a parentless spin box limited to [minimum, kMaxValue], with a group separator and a "원"
// suffix. Both limits and the value are narrowed to int. QSpinBox clamps an out-of-range initial
// value into that range. addRow takes ownership of the field.
QSpinBox* wonField(qint64 value, qint64 minimum, const QString& name) {
    auto* field = new QSpinBox;
    field->setRange(int(minimum), int(AdvisorConversions::kMaxValue));
    field->setValue(int(value));
    field->setSuffix(QStringLiteral("원"));
    field->setGroupSeparatorShown(true);
    field->setAccessibleName(name);
    return field;
}

}  // namespace

ConversionsDialog::ConversionsDialog(const AdvisorConversions& conversions, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("환산 기준 변경"));
    auto* form = new QFormLayout;
    // The fuel price has a floor of 1, while a point or a mile may be worth 0.
    fuel_ = wonField(conversions.fuelPricePerLitre, 1, QStringLiteral("주유 1리터 가격"));
    point_ = wonField(conversions.pointValue, 0, QStringLiteral("포인트 1점의 가치"));
    mile_ = wonField(conversions.mileValue, 0, QStringLiteral("1마일의 가치"));
    form->addRow(fuel_->accessibleName(), fuel_);
    form->addRow(point_->accessibleName(), point_);
    form->addRow(mile_->accessibleName(), mile_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("저장"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("취소"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected to accepted rather than to the button box, so the signal fires only on "저장" and
    // carries the fields' values at that moment.
    connect(this, &QDialog::accepted, this,
            [this] { emit conversionsChosen(this->conversions()); });
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);
}

// Builds a fresh AdvisorConversions from the three fields' current values.
AdvisorConversions ConversionsDialog::conversions() const {
    AdvisorConversions conversions;
    conversions.fuelPricePerLitre = fuel_->value();
    conversions.pointValue = point_->value();
    conversions.mileValue = mile_->value();
    return conversions;
}

}  // namespace quendra
