#pragma once
// The host side the editor suites play: the parent editor's signals, answers to question boxes, and data
// roots of the suites' own.
#include <gen_gui.h>

#include <QByteArray>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace KVX4RuleTable {
class RuleTableEditor;
}

namespace TestSupport {

// Drives supplier selection, save requests and the display units, as a host's parent editor does.
class Host : public QWidget
{
    Q_OBJECT
signals:
    void setSupplierRequest(const QString& supplier);
    void saveSupplierRequest(const QString& supplier);
    void unitsChanged(gen_units_enum units);
};

// Answers every modal message box that opens with a button and remembers what it asked.
class BoxAnswerer : public QObject
{
    Q_OBJECT
public:
    explicit BoxAnswerer(int button);
    ~BoxAnswerer() override;
    int asked() const { return mTexts.size(); }
    // The boxes' texts and titles, in the order they opened.
    QStringList texts() const { return mTexts; }
    QStringList titles() const { return mTitles; }
    QStringList informativeTexts() const { return mInformativeTexts; }

private:
    void poll();

    int mButton;
    QTimer* mTimer;
    QPointer<QMessageBox> mLast;
    QStringList mTexts;
    QStringList mTitles;
    QStringList mInformativeTexts;
};

// Wires an editor to the host as a host application does: supplier requests (the editor's setParent),
// save requests and units notices. False when a connection cannot be made.
bool connectToHost(Host& host, KVX4RuleTable::RuleTableEditor& editor);

// In an open check-box list or choice editor, picks the first non-empty item that is not `current` (ignoring
// case): the list then has that item alone checked. False when the editor is neither or offers no other item.
bool chooseAnotherValue(QWidget* editor, const QString& current);

// The three editors of the library, for suites that run the same steps through each.
enum class EditorKind { Classification, Soldering, Dprs };
std::unique_ptr<KVX4RuleTable::RuleTableEditor> makeEditor(EditorKind kind);

// The bytes of the supplier's rule file of a kind (KVX4DataDef::RuleType) as stored now; "<unreadable>" when
// it cannot be read.
QByteArray storedFile(const QString& supplier, int kind);

// Back to the data root that was open before (none: the service lets go of the temporary one).
void restoreRoot(const QString& previous);

// A temporary folder filled by `fill` (given the folder's path), made the service's data root while alive;
// the root open before comes back afterwards. Not valid when the folder could not be made or filled, or
// the service did not open it.
class DataRoot
{
public:
    using Fill = std::function<bool(const QString& root)>;
    explicit DataRoot(const Fill& fill);
    ~DataRoot();
    bool isValid() const { return mValid; }
    QString path() const { return mDir.path(); }

private:
    QTemporaryDir mDir;
    QString mPrevious;
    bool mValid = false;
};

// A copy of the bundled sample data root as the service's data root.
class BundledRoot : public DataRoot
{
public:
    BundledRoot();
};

} // namespace TestSupport
