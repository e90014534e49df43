#pragma once
// OurEditor: one of our editors on the data-definition service, as the "ours" sides drive it.
#include <singletone_manager.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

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

} // namespace KVX4Bench
