#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace KVX4DataDef {
class SingleToneManager;
}

// The supplier selector: the editors' parent editor. Picking a supplier makes it the service's active
// supplier and emits setSupplierRequest; Save emits saveSupplierRequest for the supplier shown. The host
// marks the suppliers with unsaved changes (markSupplier).
class SupplierSelector : public QWidget
{
    Q_OBJECT
public:
    explicit SupplierSelector(KVX4DataDef::SingleToneManager* service, QWidget* parent = nullptr);

    // Fills the list from the service and selects its active supplier (no request is emitted).
    void reloadSuppliers();
    QString currentSupplier() const;
    QStringList suppliers() const;
    bool isMarked(const QString& supplier) const;
    QStringList markedSuppliers() const;

    QComboBox* supplierBox() const { return mBox; }
    QPushButton* saveButton() const { return mSaveButton; }

public slots:
    // Shows the supplier as if the user had picked it.
    void selectSupplier(const QString& supplier);
    // Shows whether the supplier has unsaved changes.
    void markSupplier(const QString& supplier, bool changed);
    // Emits saveSupplierRequest for the supplier shown, then saveFinished.
    void save();

signals:
    void setSupplierRequest(const QString& supplier);
    void saveSupplierRequest(const QString& supplier);
    // After every receiver of saveSupplierRequest has run.
    void saveFinished(const QString& supplier);
    void marksChanged();

private slots:
    void onBox_activated(int index);

private:
    void updateItem(int index);
    void updateMarkLabel();

    KVX4DataDef::SingleToneManager* mService;
    QComboBox* mBox;
    QLabel* mMarkLabel;
    QPushButton* mSaveButton;
    QSet<QString> mMarked;
};
