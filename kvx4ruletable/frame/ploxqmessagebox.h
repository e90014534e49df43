#pragma once
#include "kvx4ruletable_global.h"

#include <QMessageBox>
#include <functional>

// The box for every error message. It shows nothing while the window system is off.
class KVX4RULETABLE_EXPORT PloxQMessageBox : public QMessageBox
{
    Q_OBJECT
public:
    PloxQMessageBox();

    int exec() override;

    // Observer of every box that runs (shown or not), for tests and hosts that log errors.
    using Observer = std::function<void(const QString& text)>;
    static void setObserver(Observer observer);
};
