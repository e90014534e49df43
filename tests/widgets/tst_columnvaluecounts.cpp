// The value counts a picture strip keeps of its column: after every insertion, removal, move and edit of
// source rows, and after a filter change, they hold what counting the rows anew gives.
#include <columnvaluecounts.h>

#include <filterproxymodel.h>

#include <QAbstractTableModel>
#include <QtTest>

using KVX4RuleTable::ColumnValueCounts;

namespace {

constexpr int kValueColumn = 0;
constexpr int kOtherColumn = 1;

// Rows of two texts, with the row operations a rule table model announces.
class PairModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex& = QModelIndex()) const override { return mRows.size(); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return index.column() == kValueColumn ? mRows.at(index.row()).first : mRows.at(index.row()).second;
    }
    void insert(int row, const QString& value, const QString& other)
    {
        beginInsertRows(QModelIndex(), row, row);
        mRows.insert(row, {value, other});
        endInsertRows();
    }
    void remove(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        mRows.remove(row);
        endRemoveRows();
    }
    // The row moves to before `before` (a row index of the rows as they are now).
    bool move(int row, int before)
    {
        if (!beginMoveRows(QModelIndex(), row, row, QModelIndex(), before))
            return false;
        const auto moved = mRows.takeAt(row);
        mRows.insert(before > row ? before - 1 : before, moved);
        endMoveRows();
        return true;
    }
    void set(int row, int column, const QString& text)
    {
        (column == kValueColumn ? mRows[row].first : mRows[row].second) = text;
        emit dataChanged(index(row, column), index(row, column));
    }
    QString rowsText() const
    {
        QStringList rows;
        for (const auto& row : mRows)
            rows << row.first + '/' + row.second;
        return rows.join(' ');
    }

private:
    QVector<QPair<QString, QString>> mRows;
};

} // namespace

class TstColumnValueCounts : public QObject
{
    Q_OBJECT

private slots:
    void followsTheRows_data();
    void followsTheRows();
};

void TstColumnValueCounts::followsTheRows_data()
{
    QTest::addColumn<QString>("operations");
    // Each operation: "+R:value" inserts a row before R, "-R" removes row R, "mF>T" moves row F before
    // row T, "eR:value" edits row R's value, "oR:other" edits its other column, "f:other" filters the
    // other column to that text, "f" clears that filter.
    QTest::newRow("insertions and removals") << "+0:so,+3:qfp,-1,-0,+1:SO";
    QTest::newRow("last row of a value removed") << "-2,-1";
    QTest::newRow("edits") << "e0:qfp,e1:qfp,e2:bga,e0:so";
    QTest::newRow("moves keep the counts") << "m1>0,-0,+0:bga,m0>2,-1,e0:xx";
    QTest::newRow("other column's filter") << "f:b,e2:xx,o0:b,+0:cc,-1,f";
    QTest::newRow("filtered row edited out") << "f:a,o0:b,e1:bga,f";
}

void TstColumnValueCounts::followsTheRows()
{
    QFETCH(QString, operations);
    PairModel model;
    model.insert(0, "so", "a");
    model.insert(1, "qfp", "b");
    model.insert(2, "so", "a");
    FilterProxyModel proxy;
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy.setModel(&model);

    ColumnValueCounts counts;
    counts.recount(&proxy, kValueColumn);
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        counts.rowsInserted(first, last);
    });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
        counts.rowsRemoved(first, last);
    });
    QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                     [&](const QModelIndex&, int first, int last, const QModelIndex&, int row) {
                         counts.rowsMoved(first, last, row);
                     });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
        counts.rowsChanged(topLeft.row(), bottomRight.row());
    });
    QObject::connect(&proxy, &FilterProxyModel::filtersApplied, [&] { counts.recount(&proxy, kValueColumn); });

    const QStringList values{"so", "SO", "qfp", "bga", "cc", "xx", "none"};
    for (const QString& operation : operations.split(',')) {
        const QChar kind = operation.at(0);
        const QStringList parts = operation.mid(1).split(QRegularExpression("[:>]"));
        const int row = parts.value(0).toInt();
        if (kind == '+')
            model.insert(row, parts.value(1), "a");
        else if (kind == '-')
            model.remove(row);
        else if (kind == 'm')
            QVERIFY(model.move(row, parts.value(1).toInt()));
        else if (kind == 'e')
            model.set(row, kValueColumn, parts.value(1));
        else if (kind == 'o')
            model.set(row, kOtherColumn, parts.value(1));
        else if (kind == 'f' && operation.size() > 1)
            proxy.setColumnFilter(kOtherColumn, {operation.mid(2)});
        else if (kind == 'f')
            proxy.resetColumnFilter(kOtherColumn);

        ColumnValueCounts fresh;
        fresh.recount(&proxy, kValueColumn);
        for (const QString& value : values) {
            QVERIFY2(counts.contains(value) == fresh.contains(value),
                     qPrintable(QStringLiteral("after %1, rows %2: %3 %4").arg(operation, model.rowsText(), value,
                                                                         fresh.contains(value) ? "missed" : "kept")));
        }
    }
}

QTEST_MAIN(TstColumnValueCounts)
#include "tst_columnvaluecounts.moc"
