#pragma once
// UpdatesOff: a widget's updates off for a scope.
#include <QWidget>

namespace KVX4RuleTable {

// Turns a widget's updates off and back on however the work in between ends.
class UpdatesOff
{
public:
    explicit UpdatesOff(QWidget* widget) : mWidget(widget) { mWidget->setUpdatesEnabled(false); }
    ~UpdatesOff() { mWidget->setUpdatesEnabled(true); }
    UpdatesOff(const UpdatesOff&) = delete;
    UpdatesOff& operator=(const UpdatesOff&) = delete;

private:
    QWidget* mWidget;
};

} // namespace KVX4RuleTable
