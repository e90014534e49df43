#include "testhost.h"

#include "testfiles.h"

#include <bcheckboxlist.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <cmpclasseditor.h>
#include <dprseditor.h>
#include <ruletableeditor.h>
#include <solderingeditor.h>
#include <singletone_manager.h>

namespace TestSupport {

namespace {

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

} // namespace

BoxAnswerer::BoxAnswerer(int button)
    : mButton(button)
    , mTimer(new QTimer(this))
{
    connect(mTimer, &QTimer::timeout, this, &BoxAnswerer::poll);
    // Timer events still arrive inside a modal box's own event loop, so poll() can run while the
    // caller waits there.
    mTimer->start(10);
}

BoxAnswerer::~BoxAnswerer() = default;

void BoxAnswerer::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // An answered box may still be the active one at the next tick; without this check its texts
    // would be recorded twice. mLast is a QPointer, so it turns null when the box is destroyed and
    // a new box at the same address still counts.
    if (!box || box == mLast)
        return;
    // Everything is recorded before the click, which may close the box and let its owner destroy
    // it.
    mLast = box;
    mTexts << box->text();
    mTitles << box->windowTitle();
    mInformativeTexts << box->informativeText();
    // A box without the wanted button is rejected, so the test does not hang on it.
    if (QAbstractButton* button = box->button(static_cast<QMessageBox::StandardButton>(mButton)))
        button->click();
    else
        box->reject();
}

bool chooseAnotherValue(QWidget* editor, const QString& current)
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    for (int item = 0; combo && item < combo->count(); ++item) {
        const QString text = combo->itemText(item);
        // Only `current` is trimmed: with items "", "N", "A" and current " n ", the pick is "A".
        if (text.isEmpty() || text.compare(current.trimmed(), Qt::CaseInsensitive) == 0)
            continue;
        if (auto* list = qobject_cast<BCheckBoxList*>(combo)) {
            list->setCheckedItems({text});
            list->updateDisplayText();
        } else {
            combo->setCurrentIndex(item);
        }
        return true;
    }
    return false;
}

std::unique_ptr<KVX4RuleTable::RuleTableEditor> makeEditor(EditorKind kind)
{
    switch (kind) {
    case EditorKind::Classification:
        return std::make_unique<KVX4RuleTable::CmpClassEditor>();
    case EditorKind::Soldering:
        return std::make_unique<KVX4RuleTable::SolderingEditor>();
    case EditorKind::Dprs:
        return std::make_unique<KVX4RuleTable::DprsEditor>();
    }
    return nullptr;
}

bool connectToHost(Host& host, KVX4RuleTable::RuleTableEditor& editor)
{
    editor.setParent(&host);
    // String-based connections are checked at run time, so a signature mismatch shows up only as
    // false here; if the first fails, the second is not tried.
    return QObject::connect(&host, SIGNAL(saveSupplierRequest(const QString&)), &editor,
                            SLOT(saveSupplierRequestSlot(const QString&)))
        && QObject::connect(&host, SIGNAL(unitsChanged(gen_units_enum)), &editor,
                            SLOT(parentViewer_unitsChanged(gen_units_enum)));
}

QByteArray storedFile(const QString& supplier, int kind)
{
    QFile file(service()->getSupplierFilePath(supplier, kind));
    // An empty file gives an empty array, which stays distinct from the marker for a failed open.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void restoreRoot(const QString& previous)
{
    if (previous.isEmpty() || service()->setDataRoot(previous) != 0)
        service()->setDataRoot(QString());
}

DataRoot::DataRoot(const Fill& fill)
    : mPrevious(service()->getDataRoot())
{
    // Evaluated left to right: the service is switched only once the folder exists and is filled.
    mValid = mDir.isValid() && fill(mDir.path()) && service()->setDataRoot(mDir.path()) == 0;
}

DataRoot::~DataRoot()
{
    // Runs before the members are destroyed, so the root is switched back before mDir removes its
    // folder.
    restoreRoot(mPrevious);
}

BundledRoot::BundledRoot()
    : DataRoot([](const QString& root) { return copyDataRoot(bundledDataDir(), root); })
{
}

} // namespace TestSupport
