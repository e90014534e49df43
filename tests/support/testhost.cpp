#include "testhost.h"

#include "testfiles.h"

#include <QAbstractButton>
#include <QApplication>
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
    mTimer->start(10);
}

BoxAnswerer::~BoxAnswerer() = default;

void BoxAnswerer::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == mLast)
        return;
    mLast = box;
    mTexts << box->text();
    mTitles << box->windowTitle();
    mInformativeTexts << box->informativeText();
    if (QAbstractButton* button = box->button(static_cast<QMessageBox::StandardButton>(mButton)))
        button->click();
    else
        box->reject();
}

void restoreRoot(const QString& previous)
{
    if (previous.isEmpty() || service()->setDataRoot(previous) != 0)
        service()->setDataRoot(QString());
}

BundledRoot::BundledRoot()
    : mPrevious(service()->getDataRoot())
{
    mValid = mDir.isValid() && copyDataRoot(bundledDataDir(), mDir.path()) && service()->setDataRoot(mDir.path()) == 0;
}

BundledRoot::~BundledRoot()
{
    restoreRoot(mPrevious);
}

} // namespace TestSupport
