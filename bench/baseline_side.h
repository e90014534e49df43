#pragma once
// The plain Qt table: QStandardItemModel + QSortFilterProxyModel + QTableView, set up like our view.
#include "bench_side.h"

#include <QHash>
#include <QJsonObject>
#include <QPair>
#include <memory>

class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QWidget;

namespace KVX4Bench {

class BaselineSide : public BenchSide
{
public:
    BaselineSide();
    ~BaselineSide() override;

    QString name() const override { return QStringLiteral("baseline"); }
    void open(const DataSet& dataSet) override;
    void close() override;
    bool isOpen() const override { return mWindow != nullptr; }
    void load() override;
    void rows() override;
    void sort(const QString& column, int order) override;
    void filter(const QString& column, const QString& text) override;
    void edit() override;
    void save() override;
    int shownRows() const override;

    QString cellText(int row, int column) const override;

private:
    int columnOf(const QString& name) const;

    DataSet mDataSet;
    QJsonObject mDocument;
    QStringList mColumns;
    QStringList mConditionNames; // per source row
    // Edited raw values not yet written: (condition, term or rule name) -> value text.
    QHash<QPair<QString, QString>, QString> mPending;
    int mEdits = 0;
    QWidget* mWindow = nullptr;
    QTableView* mView = nullptr;
    QStandardItemModel* mModel = nullptr;
    QSortFilterProxyModel* mProxy = nullptr;
};

} // namespace KVX4Bench
