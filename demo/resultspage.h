#pragma once
#include "pageframe.h"

#include <gen_gui.h>

class QLabel;
class QPushButton;
class QTableWidget;

namespace KVX4DataDef {
class SingleToneManager;
}

// Page 1: the results of the service's last test: a classification test, one row per component with
// the condition that matched it and its package type; a DPRS test, one row per board item with the rule
// that matched it and that rule's values.
class ResultsPage : public PageFrame
{
    Q_OBJECT
public:
    explicit ResultsPage(KVX4DataDef::SingleToneManager* service, QWidget* parent = nullptr);

    // Shows the service's last test results, a run with the rules of `supplier` (or says that there are
    // none). A DPRS run of one rule names it in `highlightedRule`.
    void showLastResults(const QString& supplier, const QString& highlightedRule = QString());
    // DPRS rule values that are lengths are shown in these units.
    void setUnits(gen_units_enum units);
    QTableWidget* resultTable() const { return mTable; }
    QPushButton* runButton() const { return mRunButton; }

signals:
    // The user asks for the classification Test from this page.
    void runTestRequested();

private:
    void showDprsResults(const QString& supplier, const QString& highlightedRule);

    KVX4DataDef::SingleToneManager* mService;
    gen_units_enum mUnits = GEN_UNITS_IMPERIAL;
    QString mShownSupplier;
    QString mShownRule;
    QPushButton* mRunButton;
    QLabel* mSummary;
    QTableWidget* mTable;
};
