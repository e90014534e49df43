/*
 * Makes the component list from a fixed table of families and a seeded number generator, so a
 * given row count yields the same cells each time. Tags travel as one joined string:
 * makeComponentModel joins them with BCheckBoxList::separator(), and CheckBoxListDelegate splits
 * the cell with the same separator, checks the matching options and writes the list's display text
 * back.
 */
#include "filtertable_sample.h"

#include <QHash>
#include <QVector>

namespace {

struct FamilyInfo
{
    const char* family;
    const char* refPrefix;
    // Runs parallel to pins: one index reads both, so the two need equal lengths. Index 1 of SOIC
    // is SOIC-14 with 14 pins.
    QVector<const char*> packages;
    QVector<int> pins;
    const char* pitch;
    const char* mounting;
};

const QVector<FamilyInfo>& families()
{
    // Built on the first call and kept, so references into it stay valid while rows are made.
    static const QVector<FamilyInfo> all = {
        {"Chip", "R", {"0402", "0603", "0805", "1206"}, {2, 2, 2, 2}, "", "SMD"},
        {"Chip", "C", {"0402", "0603", "0805", "1210"}, {2, 2, 2, 2}, "", "SMD"},
        {"SOIC", "U", {"SOIC-8", "SOIC-14", "SOIC-16"}, {8, 14, 16}, "1.27", "SMD"},
        {"SSOP", "U", {"SSOP-20", "SSOP-28"}, {20, 28}, "0.65", "SMD"},
        {"TSSOP", "U", {"TSSOP-14", "TSSOP-20"}, {14, 20}, "0.65", "SMD"},
        {"QFP", "U", {"LQFP-48", "LQFP-64", "TQFP-100"}, {48, 64, 100}, "0.5", "SMD"},
        {"QFN", "U", {"QFN-16", "QFN-32", "DFN-8"}, {16, 32, 8}, "0.5", "SMD"},
        {"BGA", "U", {"BGA-256", "BGA-484"}, {256, 484}, "0.8", "SMD"},
        {"SOT", "Q", {"SOT-23", "SOT-223", "SOT-89"}, {3, 4, 3}, "0.95", "SMD"},
        {"DIP", "U", {"DIP-8", "DIP-16"}, {8, 16}, "2.54", "THT"},
        {"Connector", "J", {"HDR-2x5", "USB-C", "RJ45"}, {10, 24, 8}, "2.54", "THT"},
    };
    return all;
}

} // namespace

namespace FilterTableSample {

QStringList tagOptions()
{
    return {QStringLiteral("RoHS"), QStringLiteral("Automotive"), QStringLiteral("Fine pitch"),
            QStringLiteral("Hand solder"), QStringLiteral("Moisture sensitive")};
}

std::unique_ptr<QStandardItemModel> modelOfRows(const QList<QStringList>& rows)
{
    // The first row sets the column count; appendRow widens the model if a later row is longer.
    // The model takes ownership of the items.
    auto model = std::make_unique<QStandardItemModel>(0, rows.isEmpty() ? 0 : rows.first().size());
    for (const QStringList& row : rows) {
        QList<QStandardItem*> items;
        for (const QString& text : row)
            items << new QStandardItem(text);
        model->appendRow(items);
    }
    return model;
}

QStandardItemModel* makeComponentModel(int rows, QObject* parent)
{
    auto* model = new QStandardItemModel(0, ColumnCount, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("Ref"), QStringLiteral("Package"), QStringLiteral("Family"),
                                      QStringLiteral("Pins"), QStringLiteral("Pitch (mm)"),
                                      QStringLiteral("Mounting"), QStringLiteral("Tags"),
                                      QStringLiteral("Status")});
    const QStringList tags = tagOptions();
    const QStringList statuses = {QStringLiteral("Approved"), QStringLiteral("Approved"), QStringLiteral("Draft"),
                                  QStringLiteral("Approved"), QStringLiteral("Obsolete")};
    // Counts per prefix, not per family: SOIC and BGA parts share the U numbers, which keeps each
    // reference unique.
    QHash<QString, int> nextNumber;
    quint32 seed = 12345u;
    // Returns 0 to bound - 1, so bound must not be 0. The unsigned product wraps on purpose, and
    // the upper 16 bits are used because the low bits of such a generator repeat quickly. The
    // first call gives 54236, and 54236 % 11 = 6 makes row 0 a QFN. Each value depends on the
    // calls before it, so an added or moved call changes the rest of the list.
    auto next = [&seed](quint32 bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    for (int row = 0; row < rows; ++row) {
        const FamilyInfo& info = families().at(int(next(quint32(families().size()))));
        const int variant = int(next(quint32(info.packages.size())));
        const QString prefix = QString::fromLatin1(info.refPrefix);
        const int number = ++nextNumber[prefix];
        QStringList rowTags;
        // Five bits, one per tag. A set bit only makes the tag a candidate; a second draw keeps
        // about one in three. That draw is skipped for clear bits, so rows use up different
        // numbers of values.
        const quint32 tagBits = next(32);
        for (int tag = 0; tag < tags.size(); ++tag) {
            if (tagBits & (1u << tag) && next(3) == 0)
                rowTags << tags.at(tag);
        }
        // Rows 0, 7, 14 and so on carry the first tag for certain, so even a one-row list has it.
        // Prepending keeps the order of tagOptions.
        if (row % 7 == 0 && !rowTags.contains(tags.at(0)))
            rowTags.prepend(tags.at(0));

        // The items are appended in the order of the Column enum, which the rest of the code uses
        // as index.
        QList<QStandardItem*> items;
        items << new QStandardItem(QStringLiteral("%1%2").arg(prefix).arg(number));
        items << new QStandardItem(QString::fromLatin1(info.packages.at(variant)));
        items << new QStandardItem(QString::fromLatin1(info.family));
        auto* pins = new QStandardItem;
        // Stored as a number, not as text: as texts, "14" would sort before "8".
        pins->setData(info.pins.at(variant), Qt::DisplayRole);
        items << pins;
        items << new QStandardItem(QString::fromLatin1(info.pitch));
        items << new QStandardItem(QString::fromLatin1(info.mounting));
        items << new QStandardItem(rowTags.join(BCheckBoxList::separator()));
        items << new QStandardItem(statuses.at(int(next(quint32(statuses.size())))));
        for (int column = 0; column < items.size(); ++column) {
            if (column != Tags)
                items.at(column)->setEditable(false);
        }
        model->appendRow(items);
    }
    return model;
}

} // namespace FilterTableSample

CheckBoxListDelegate::CheckBoxListDelegate(const QStringList& options, QObject* parent)
    : QStyledItemDelegate(parent)
    , mOptions(options)
{
}

QWidget* CheckBoxListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new BCheckBoxList(parent);
    for (const QString& option : mOptions)
        editor->addItem(option, true);
    return editor;
}

void CheckBoxListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* list = qobject_cast<BCheckBoxList*>(editor);
    if (!list)
        return;
    // An empty cell splits into one empty text, which matches no option, so nothing is checked.
    // Trimming lets hand-written cells with spaces after the separator match too.
    const QStringList parts = index.data(Qt::EditRole).toString().split(BCheckBoxList::separator());
    QStringList trimmed;
    for (const QString& part : parts)
        trimmed << part.trimmed();
    list->setCheckedItems(trimmed);
    list->updateDisplayText();
}

void CheckBoxListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The cell is rewritten from the checked options, so a text in it that matched no option is
    // gone after the edit.
    if (auto* list = qobject_cast<BCheckBoxList*>(editor))
        model->setData(index, list->getDisplayText(), Qt::EditRole);
}
