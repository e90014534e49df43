#pragma once
// OurEditor: one of our editors on the data-definition service, as the "ours" sides drive it; OurSideBase: what
// the three "ours" sides do alike with it.
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>
#include <singletone_manager.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench_side.h"
#include "bench_support.h"

namespace KVX4Bench {

// The service opened on a data set's root (its supplier made the active one) and the editor shown at 1280 x 800;
// closing deletes the editor and points the service at an empty root, so the supplier's rule sets go at once
// rather than in the next open.
template <class Editor>
class OurEditor
{
public:
    ~OurEditor() { close(); }

    Editor* open(const DataSet& dataSet)
    {
        close();
        mDataSet = dataSet;
        if (service()->setDataRoot(dataSet.root) != 0)
            std::fprintf(stderr, "kvx4-bench: the service cannot open %s\n", qPrintable(dataSet.root));
        service()->setActiveSupplierName(dataSet.supplier);
        mEditor = std::make_unique<Editor>(nullptr, Qt::WindowFlags());
        mEditor->resize(1280, 800);
        mEditor->show();
        return mEditor.get();
    }

    void close()
    {
        if (!mEditor)
            return;
        mEditor.reset();
        if (mEmptyRoot.isValid() && QDir().mkpath(mEmptyRoot.path() + QStringLiteral("/suppliers")))
            service()->setDataRoot(mEmptyRoot.path());
    }

    // Applies the editor's edits and saves the supplier's rule sets of `saveKind` to their files, as a
    // host's Save does.
    void applyAndSave(int saveKind)
    {
        mEditor->applyEditorData();
        if (service()->saveSupplierData(mDataSet.supplier, saveKind) != 0)
            std::fprintf(stderr, "kvx4-bench: %s was not saved\n", qPrintable(mDataSet.supplier));
    }

    Editor* editor() const { return mEditor.get(); }
    const DataSet& dataSet() const { return mDataSet; }

private:
    static KVX4DataDef::SingleToneManager* service() { return KVX4DataDef::SingleToneManager::GetInstance(); }

    DataSet mDataSet;
    std::unique_ptr<Editor> mEditor;
    QTemporaryDir mEmptyRoot;
};

// The side of the comparison `Side` (BenchSide or one of its subclasses) on our editor `Editor`: open and close
// through OurEditor, the rows of the view shown fitted, the supplier's rule sets of `saveKind` saved, rows and
// cells of the supplier's model of `ruleType`; every step painted. Subclasses add the editor's own steps.
template <class Editor, class Side>
class OurSideBase : public Side
{
public:
    OurSideBase(int saveKind, KVX4DataDef::RuleType ruleType) : mSaveKind(saveKind), mRuleType(ruleType) {}

    QString name() const override { return QStringLiteral("ours"); }

    void open(const DataSet& dataSet) override
    {
        mHost.open(dataSet);
        paint();
    }

    void close() override { mHost.close(); }

    bool isOpen() const override { return mHost.editor() != nullptr; }

    void rows() override
    {
        view()->forceResizeRowsToContents();
        paint();
    }

    void save() override
    {
        mHost.applyAndSave(mSaveKind);
        paint();
    }

    int shownRows() const override
    {
        KVX4RuleTable::RuleTableSortFilterProxyModel* proxy =
            mHost.editor() ? mHost.editor()->getProxyTableModel(mHost.dataSet().supplier) : nullptr;
        return proxy ? proxy->rowCount() : 0;
    }

    QString cellText(int row, int column) const override
    {
        KVX4RuleTable::RuleTableModel* model =
            mHost.editor() ? mHost.editor()->getTableModel(mHost.dataSet().supplier, mRuleType) : nullptr;
        return model ? model->data(model->index(row, column), Qt::DisplayRole).toString() : QString();
    }

protected:
    RuleTableView* view() const { return mHost.editor()->getCurrentView(); }
    void paint() const { paintNow(view()->viewport()); }

    // The editor sorted by a column of the view shown (order -1 undoes the sort), painted.
    void sortColumn(int column, int order)
    {
        mHost.editor()->sort(column, order < 0 ? 2 : order);
        paint();
    }

    // A column of the view shown filtered to one text through its header menu's entries (an empty text clears
    // it), painted.
    void filterColumn(int column, const QString& text)
    {
        if (text.isEmpty())
            view()->filterCleared(column);
        else
            view()->filterChanged(column, QStringList{text});
        paint();
    }

    OurEditor<Editor> mHost;
    // Commits so far: the edits alternate their values by it.
    int mEdits = 0;

private:
    int mSaveKind;
    KVX4DataDef::RuleType mRuleType;
};

} // namespace KVX4Bench
