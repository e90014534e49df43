/*
 * Passes the box's text to one observer shared by the whole process, then runs the modal dialog,
 * or returns 0 when the window system is off.
 */
#include "ploxqmessagebox.h"

#include <gen_gui.h>

namespace {
PloxQMessageBox::Observer& observer()
{
    static PloxQMessageBox::Observer o;
    return o;
}
} // namespace

PloxQMessageBox::PloxQMessageBox()
    : QMessageBox(nullptr)
{
}

int PloxQMessageBox::exec()
{
    if (observer())
        observer()(text());
    if (gui__x_windows_off())
        return 0;
    return QDialog::exec();
}

void PloxQMessageBox::setObserver(Observer o)
{
    observer() = std::move(o);
}
