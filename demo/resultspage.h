#pragma once
#include "pageframe.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace KVX4DataDef {
class SingleToneManager;
}

// Page 1: the results of the service's last classification test, one row per component with the
// condition that matched it and its package type.
class ResultsPage : public PageFrame
{
    Q_OBJECT
public:
    explicit ResultsPage(KVX4DataDef::SingleToneManager* service, QWidget* parent = nullptr);

    // Shows the service's last test results, a run with the rules of `supplier` (or says that there are
    // none).
    void showLastResults(const QString& supplier);
    QTableWidget* resultTable() const { return mTable; }
    QPushButton* runButton() const { return mRunButton; }

signals:
    // The user asks for the classification Test from this page.
    void runTestRequested();

private:
    KVX4DataDef::SingleToneManager* mService;
    QPushButton* mRunButton;
    QLabel* mSummary;
    QTableWidget* mTable;
};
