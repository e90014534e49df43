/*
 * Collects message box texts through an observer for the object's lifetime, and counts error
 * sounds against a total taken at construction.
 */
#include "capture.h"

#include <gen_services.h>
#include <ploxqmessagebox.h>

namespace TestSupport {

Capture::Capture() : mSoundsAtStart(gen__err_sound_count())
{
    PloxQMessageBox::setObserver([this](const QString& text) { mBoxes << text; });
}

Capture::~Capture()
{
    PloxQMessageBox::setObserver(nullptr);
}

int Capture::sounds() const
{
    return gen__err_sound_count() - mSoundsAtStart;
}

} // namespace TestSupport
