/*
 * Generates three kinds of rule set: package classification, solder fillets for three levels, and
 * the table types listed by dprsTypeNames(). Each builder loops over a row index, makes one named
 * condition with its terms and adds rules that point back to it by that name. Soldering cycles
 * through a fixed lead type table, while the other two draw most of their content at random. They
 * share mRandom, so the output depends on the seed, the row counts and the order of the calls.
 * classification() also leaves its aliases in mAliases; dprs() takes an alias list as a parameter.
 */
#include "supplier_generator.h"

#include "package_shapes.h"
#include "rule_json.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace KVX4Gen {

namespace {

const QStringList kYesNo = {"Yes", "No"};

// One entry of the lead type table. The goal arrays are indexed by level, 0 for A to 2 for C, the
// same index soldering() uses for its tables.
struct LeadType
{
    QString code;
    QString name;
    // fillet goals in mm for levels A, B, C; NaN where the lead type has none
    double toe[3];
    double heel[3];
    double side[3];
};

// NaN compares unequal even to itself, so it has to be tested with std::isnan. allowedFillets()
// looks at toe[0] only, so an entry must have all three fillets or none.
const double kNone = NAN;
// The order decides the output: soldering() takes entry i % 12 for row i, so moving or inserting
// an entry changes the names and contents of the rows. Zero and negative goals are real values,
// not gaps.
const QVector<LeadType> kLeadTypes = {
    {"A", "Post Terminal", {kNone, kNone, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"B", "Ball", {kNone, kNone, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"C", "C Bend", {0.35, 0.25, 0.15}, {0.45, 0.35, 0.25}, {0.05, 0.03, 0.01}},
    {"F", "Flat", {0.40, 0.30, 0.20}, {0.10, 0.05, 0.0}, {0.05, 0.03, 0.01}},
    {"G", "Gullwing", {0.55, 0.35, 0.15}, {0.45, 0.35, 0.25}, {0.05, 0.03, 0.01}},
    {"J", "J Bend", {0.10, 0.0, -0.10}, {0.55, 0.35, 0.15}, {0.05, 0.03, 0.01}},
    {"L", "L Bend", {0.15, 0.10, 0.05}, {0.50, 0.40, 0.30}, {0.05, 0.03, 0.01}},
    {"M", "Column", {kNone, kNone, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"N", "No Lead", {0.40, 0.30, 0.20}, {0.0, 0.0, 0.0}, {-0.04, -0.04, -0.04}},
    {"R", "Wraparound", {0.55, 0.35, 0.15}, {0.0, 0.0, 0.0}, {0.05, 0.0, -0.05}},
    {"S", "S Bend", {0.55, 0.35, 0.15}, {0.45, 0.35, 0.25}, {0.05, 0.03, 0.01}},
    {"U", "J Inverted", {0.10, 0.0, -0.10}, {0.45, 0.35, 0.25}, {0.05, 0.03, 0.01}},
};

// --- soldering -----------------------------------------------------------------------------

QString leadTypeLabel(const LeadType& lt)
{
    // remove() edits in place, hence the copy; "Post Terminal" becomes "PostTerminal".
    return QString(lt.name).remove(' ');
}

// Builds the terms of one soldering row from its lead type and variant, the number of full passes
// already made through the lead type table. Option values are also stored in choice, from which
// allowedFillets() later derives the fillet columns; size and lead count terms are not. Only the
// PullBack answer is random, the rest follows from variant.
QJsonArray solderingTerms(Random& rnd, const LeadType& lt, int variant, QMap<QString, QString>& choice)
{
    QJsonArray terms;
    terms.append(listTerm("LeadType", {lt.code}));
    const QString c = lt.code;
    auto add = [&](const QString& name, const QString& value) {
        terms.append(listTerm(name, {value}));
        choice[name] = value;
    };
    if (c == "A")
        add("ExtLeadForm", variant % 2 ? "Flatten-Post" : "Butt");
    else if (c == "B")
        add("ExtLeadForm", variant % 3 == 2 ? "Non-collapsing" : "Collapsing");
    else if (c == "F")
        add("FlatLug", variant % 2 ? "Yes" : "No");
    else if (c == "L") {
        add("SubType", variant % 2 ? "O" : "E");
        if (variant % 3 == 0)
            add("PackageType", "CY");
    } else if (c == "N") {
        // The empty entry means no ExtLeadForm term. Variant 4 gives Concave, SO and a PullBack;
        // variant 9 has no form, is Quad and SO, and gets no PullBack because 9 % 5 is 4.
        static const QStringList forms = {"", "Concave", "Open-ring"};
        const QString form = forms.at(variant % 3);
        if (!form.isEmpty())
            add("ExtLeadForm", form);
        if (variant % 2)
            add("LeadFormation", "Quad");
        add("PackageType", variant % 4 == 3 ? "GA" : "SO");
        // a concave or open-ring land without pull-back would leave the row with no fillet at all
        if (!form.isEmpty() || variant % 5 != 4)
            add("PullBack", rnd.chance(0.5) ? "Yes" : "No");
    } else if (c == "R") {
        static const QStringList forms = {"", "Nibble", "Ring", "Concave", "Convex"};
        const QString form = forms.at(variant % 5);
        if (!form.isEmpty())
            add("ExtLeadForm", form);
        // allowedFillets() grants Outer and Inner only when Concave and Corner occur together,
        // which happens at variants 3, 8, 13 and so on.
        if (form == "Concave")
            add("LeadFormation", "Corner");
    }
    // size brackets make the variants of one lead type distinct
    if (c == "G" || c == "J" || c == "C" || c == "S" || c == "B") {
        // Even variants write a range and odd ones a single bound: variant 0 gives CO
        // "0.0157,MAXINT", variant 1 gives GE "0.0202".
        const double lo = 0.0157 + 0.0045 * variant;
        terms.append(term("Pitch", 3, variant % 2 ? "GE" : "CO", variant % 2 ? num(lo) : num(lo) + ",MAXINT"));
    } else if (c == "R" || c == "F") {
        // The window is twice as wide as its step, so neighbouring variants overlap: "0.02,0.06",
        // then "0.04,0.08".
        const double lo = 0.02 * (variant + 1);
        terms.append(term("Length", 3, "CO", num(lo) + "," + num(lo + 0.04)));
    } else if (c == "M" || c == "U" || c == "A") {
        terms.append(term("Height", 3, "LE", num(0.05 + 0.05 * variant)));
    }
    // Every third variant is narrowed by lead count as well: variant 1 gives "3,48", variant 4
    // gives "6,72".
    if (variant % 3 == 1 && c != "A" && c != "B" && c != "M")
        terms.append(term("#Leads", 2, "CC", QString::number(2 + variant) + "," + QString::number(40 + 8 * variant)));
    return terms;
}

// Fillet columns the option rules allow for a row, given its choices.
QStringList allowedFillets(const LeadType& lt, const QMap<QString, QString>& ch)
{
    // QMap::value() returns an empty string for a choice that was not made, and the tests below
    // use that to tell a missing PullBack from Yes or No.
    const QString c = lt.code;
    const QString form = ch.value("ExtLeadForm");
    const QString pull = ch.value("PullBack");
    QStringList cols;
    const bool nBlocked = c == "N" && (form == "Concave" || form == "Open-ring");
    // With these forms Periphery is already ruled out, so losing toe, heel and side too would
    // leave no column; solderingTerms() prevents that by giving both forms a PullBack.
    const bool toeBlocked = nBlocked && pull.isEmpty();
    if (!std::isnan(lt.toe[0]) && !toeBlocked)
        cols << "Toe" << "Heel" << "Side";
    // A, B and M have no toe, heel or side goals, so this is their only column. An N row without a
    // special form gets it in addition, unless its PullBack is No.
    const bool withPeriphery = c == "A" || c == "B" || c == "M" || (c == "N" && !nBlocked && (pull.isEmpty() || pull == "Yes"));
    if (withPeriphery)
        cols << "Periphery";
    if (c == "R" && form == "Concave" && ch.value("LeadFormation") == "Corner")
        cols << "Outer" << "Inner";
    return cols;
}

// Wetted share of the periphery in percent (post terminals) or land reduction (balls).
int periphery(const QString& leadType, int level, int variant)
{
    // level must be 0 to 2. The variant adds 0, 5 or 10 points: a post terminal at level B in
    // variant 2 gets 50 + 10 = 60.
    static const int post[3] = {75, 50, 25};
    static const int ball[3] = {25, 20, 15};
    return (leadType == "A" ? post[level] : ball[level]) + 5 * (variant % 3);
}

// Rounds to a hundredth of a millimetre before converting, which removes floating-point noise left
// by the jitter; 0.35 mm becomes "0.0137795". A NaN would end up as text in the file, so callers
// must skip goals that are not set.
QString filletInches(double mm)
{
    return formatLength(std::round(mm * 100.0) / 100.0 / 25.4, 7);
}

} // namespace

// --- SupplierGenerator ---------------------------------------------------------------------

SupplierGenerator::SupplierGenerator(quint64 seed) : mRandom(seed) {}

// These are the names dprs() expects. Its last branch builds the Label table, so a name it does
// not recognise gives Label content as well.
QStringList SupplierGenerator::dprsTypeNames()
{
    return {"Component", "Fiducial", "Restrictions", "Testpoint", "Holes", "Ignore", "Label"};
}

// Works in two passes: first it chooses and sorts the families of all rows, then it makes one
// shape per row and writes a condition and three rules from it.
QJsonObject SupplierGenerator::classification(int rows)
{
    // family of every row: each family once (when there is room), the rest by weight
    QVector<int> familyOf;
    int totalWeight = 0;
    for (int w : familyWeights())
        totalWeight += w;
    for (int i = 0; i < rows; ++i) {
        // With fewer rows than families this never applies, and every row is drawn by weight.
        if (i < familyOrder().size() && rows >= familyOrder().size()) {
            familyOf.append(i);
            continue;
        }
        // Weighted choice by subtraction. With weights 5, 3, 2 and r = 6, the first step leaves r
        // = 1 at index 1, and 1 < 3 stops there. The weights must run parallel to familyOrder(),
        // and r < totalWeight keeps the index inside the list.
        int r = mRandom.below(totalWeight);
        int f = 0;
        while (r >= familyWeights().at(f))
            r -= familyWeights().at(f++);
        familyOf.append(f);
    }
    // Sorting the indices groups the rows by family in familyOrder(), so the priorities i + 1
    // below follow that order too.
    std::stable_sort(familyOf.begin(), familyOf.end());

    QJsonArray conditions;
    QJsonArray rules;
    QMap<QString, int> perFamily;
    QSet<QString> aliases;
    for (int i = 0; i < rows; ++i) {
        const QString family = familyOrder().at(familyOf.at(i));
        const Shape shape = makeShape(mRandom, family);
        // A new map entry starts at 0, so each family counts its own rows from 0. The name is the
        // link between the condition and its three rules.
        const QString name = family + QString::number(perFamily[family]++);
        // every 37th row stands for a qualified package the line does not let anyone edit
        const bool editable = (i % 37) != 36;
        // The terms must come from the same shape as the alias below, or the row would describe
        // another package.
        conditions.append(condition(name, i + 1, editable, shapeTerms(mRandom, shape)));
        rules.append(rule("Alias", name, 5, shape.alias));
        rules.append(rule("SYMMETRICAL", name, 1, shape.symmetrical));
        rules.append(rule("BaseType", name, 1, family));
        aliases.insert(shape.alias);
    }
    mAliases = aliases.values();
    // The set drops duplicate aliases but has no dependable order; sorting makes the list
    // repeatable for a given seed.
    std::sort(mAliases.begin(), mAliases.end());

    const QJsonObject ruleTerms{{"Alias", termDef(5)}, {"SYMMETRICAL", termDef(1, kYesNo, "Yes")},
                                {"BaseType", termDef(1, families())}};
    return ruleSet(classificationTermDefs(), ruleTerms, conditions, QJsonObject{{"STANDARD", rules}});
}

// Gives each row one condition and writes its fillets into three parallel tables, one per level,
// all using the same condition name.
QJsonObject SupplierGenerator::soldering(int rows)
{
    QJsonArray conditions;
    QJsonArray levels[3];
    static const char* tableNames[3] = {"LevelA", "LevelB", "LevelC"};
    for (int i = 0; i < rows; ++i) {
        // Row 14 takes entry 14 % 12 = 2, the C bend, with variant 14 / 12 = 1, and is named
        // "CBend-1".
        const LeadType& lt = kLeadTypes.at(i % kLeadTypes.size());
        const int variant = i / kLeadTypes.size();
        const QString name = leadTypeLabel(lt) + "-" + QString::number(variant);
        QMap<QString, QString> choice;
        const QJsonArray terms = solderingTerms(mRandom, lt, variant, choice);
        conditions.append(condition(name, i + 1, (i % 29) != 28, terms));
        // This filter also keeps NaN goals away from filletInches().
        const QStringList cols = allowedFillets(lt, choice);
        // Shifts the toe by -0.02 to +0.02 mm. It is drawn once per row, even for rows without a
        // toe, so the three levels move together and keep their spacing.
        const double jitter = 0.01 * (mRandom.below(5) - 2);
        for (int lvl = 0; lvl < 3; ++lvl) {
            for (const QString& col : cols) {
                // Periphery is a percentage for A and B but a length for M and N: 0.10, 0.06 and
                // 0.02 mm over the levels. Outer falls from 0.40 to 0.20 mm and Inner from 0.10 to
                // 0.
                if (col == "Toe")
                    levels[lvl].append(rule(col, name, 3, filletInches(lt.toe[lvl] + jitter)));
                else if (col == "Heel")
                    levels[lvl].append(rule(col, name, 3, filletInches(lt.heel[lvl])));
                else if (col == "Side")
                    levels[lvl].append(rule(col, name, 3, filletInches(lt.side[lvl])));
                else if (col == "Periphery" && (lt.code == "A" || lt.code == "B"))
                    levels[lvl].append(rule(col, name, 6, QString::number(periphery(lt.code, lvl, variant)) + "%"));
                else if (col == "Periphery")
                    levels[lvl].append(rule(col, name, 3, filletInches(0.10 - 0.04 * lvl)));
                else if (col == "Outer")
                    levels[lvl].append(rule(col, name, 3, filletInches(0.40 - 0.10 * lvl)));
                else if (col == "Inner")
                    levels[lvl].append(rule(col, name, 3, filletInches(0.10 - 0.05 * lvl)));
            }
        }
    }
    // The options read like "A-Post Terminal", while the LeadType terms of the rows hold the bare
    // code "A".
    QStringList leadOptions;
    for (const LeadType& lt : kLeadTypes)
        leadOptions << lt.code + "-" + lt.name;
    const QJsonObject terms{
        {"LeadType", termDef(1, leadOptions)},
        {"ExtLeadForm", termDef(1, {"Butt", "Flatten-Post", "Collapsing", "Non-collapsing", "Concave",
                                    "Open-ring", "Nibble", "Ring", "Convex"})},
        {"FlatLug", termDef(1, kYesNo)}, {"#Leads", termDef(2)}, {"SubType", termDef(1, {"E", "O"})},
        {"Length", termDef(3)}, {"Width", termDef(3)}, {"Height", termDef(3)}, {"Pitch", termDef(3)},
        {"LeadFormation", termDef(1, {"Quad", "Corner", "Dual"})},
        {"PackageType", termDef(1, {"CY", "GA", "SO"})}, {"PullBack", termDef(1, kYesNo)}, {"Name", termDef(5)}};
    const QJsonObject ruleTerms{{"Toe", termDef(3)}, {"Heel", termDef(3)}, {"Side", termDef(3)},
                                {"Periphery", termDef(8)}, {"Outer", termDef(8)}, {"Inner", termDef(8)}};
    QJsonObject tables;
    for (int lvl = 0; lvl < 3; ++lvl)
        tables.insert(tableNames[lvl], levels[lvl]);
    return ruleSet(terms, ruleTerms, conditions, tables);
}

// Chooses the term and rule columns for the type first, then fills the rows with one loop that
// looks mostly at the column's type number. A new table type therefore needs only its columns and
// a prefix, as long as its rule columns are of type 1, 2 or 3.
QJsonObject SupplierGenerator::dprs(const QString& type, int rows, const QStringList& aliases)
{
    struct Column { QString name; int type; QStringList options; QString def; };
    const QStringList mount = mountTypes();
    QVector<Column> ruleCols;
    QVector<Column> termCols;
    // The aliases become the options of this column, so an empty list means no row gets a Package
    // Type term.
    const Column pkg{"Package Type", 1, aliases, ""};
    const Column refdes{"Refdes", 5, {}, ""};
    const Column eda{"EDA Name", 5, {}, ""};
    const Column padstack{"Padstack", 5, {}, ""};
    QString prefix;
    if (type == "Component" || type == "Restrictions") {
        if (type == "Component") {
            ruleCols = {{"Component Ignore", 1, kYesNo, ""}, {"Component Ignore Spacing", 1, kYesNo, ""},
                        {"Shadowed", 1, kYesNo, ""}, {"Shield", 1, kYesNo, ""}, {"Fiducial#", 2, {}, ""},
                        {"Fiducial Distance", 3, {}, ""}, {"Center Fiducial Required", 1, kYesNo, ""}};
            prefix = "Cmp";
        } else {
            ruleCols = {{"No Trace Under", 1, kYesNo, ""}, {"No Text Under", 1, kYesNo, ""},
                        {"No Copper Under", 1, kYesNo, ""}, {"No TP Under", 1, kYesNo, ""},
                        {"No Uncapped Via Under", 1, kYesNo, ""}, {"No Hole Under", 1, kYesNo, ""},
                        {"No Component on Other Side", 1, kYesNo, ""}};
            prefix = "Keepout";
        }
        termCols = {pkg, refdes, {"MountType", 1, mount, "SMD"}, {"Height", 3, {}, ""}, {"Pitch", 3, {}, ""},
                    {"#Leads", 2, {}, ""}, eda};
    } else if (type == "Fiducial") {
        ruleCols = {{"Fiducial", 1, {"Global", "Local", "None"}, ""}};
        termCols = {pkg, refdes, padstack, eda};
        prefix = "Fid";
    } else if (type == "Testpoint") {
        ruleCols = {{"Test Point", 1, kYesNo, ""}};
        termCols = {pkg, refdes, padstack, eda};
        prefix = "TP";
    } else if (type == "Holes") {
        ruleCols = {{"Tooling", 1, kYesNo, ""}, {"Mounting", 1, kYesNo, ""}};
        termCols = {refdes, padstack, {"Drill", 1, {"Plated", "Non-Plated", "Via", "Slot"}, "Plated"},
                    {"Symbol", 5, {}, ""}, eda};
        prefix = "Hole";
    } else if (type == "Ignore") {
        ruleCols = {{"Ignore", 1, kYesNo, ""}};
        termCols = {{"Layer type", 1, {"Signal", "Power Ground", "Mixed", "Solder Mask", "Solder Paste",
                                       "Silk Screen", "Drill", "Rout", "Document"}, ""},
                    {"Feature type", 1, {"Pad", "Line", "Arc", "Surface", "Text", "Barcode"}, ""},
                    {"Symbol", 9, {}, ""}, {"Units", 1, {"Inch", "Metric"}, "Inch"}, pkg, refdes, eda};
        prefix = "Ignore";
    } else {
        ruleCols = {{"Label", 1, {"Serial", "Barcode", "Date Code", "Revision", "Part Number"}, ""}};
        termCols = {refdes, eda, {"Property", 5, {}, ""}};
        prefix = "Label";
    }

    static const QStringList refdesPatterns = {"U*", "R*", "C*", "L*", "D*", "Q*", "J*", "SW*", "Y*", "TP*",
                                               "FID*", "MH*", "LBL*", "U1??", "R2*", "C1?"};
    static const QStringList edaPatterns = {"*BGA*", "*QFN*", "*SOIC*", "*0402*", "*0603*", "HDR*", "TP*",
                                            "FID*", "*MARK*", "MTG*", "*LABEL*"};
    static const QStringList textPatterns = {"SERIAL*", "REV*", "PN*", "hole1*", "r*", "logo*", "NPTH*",
                                             "VIA*", "TP0*", "FID1P0*", "MH3P2*", "text_*"};
    QJsonArray conditions;
    QJsonArray rules;
    for (int i = 0; i < rows; ++i) {
        const QString name = prefix + "-" + QString::number(i);
        QJsonArray terms;
        // Asks for one to three terms, but a column drawn twice is skipped and not replaced. A row
        // can thus have fewer terms, or none if only Package Type was drawn and there are no
        // aliases.
        const int wanted = 1 + mRandom.below(3);
        QSet<int> used;
        for (int k = 0; k < wanted; ++k) {
            const int ci = mRandom.below(termCols.size());
            if (used.contains(ci))
                continue;
            used.insert(ci);
            const Column& col = termCols.at(ci);
            // Must come before the next branch, because pick() needs at least one entry.
            if (col.type == 1 && col.options.isEmpty()) {
                continue;   // no package types without classification rows
            } else if (col.type == 1) {
                QStringList values;
                // Up to four aliases are drawn and repeats dropped, so the list holds one to four;
                // other option columns get a single value.
                const int n = col.name == "Package Type" ? 1 + mRandom.below(4) : 1;
                for (int v = 0; v < n; ++v) {
                    const QString& o = mRandom.pick(col.options);
                    if (!values.contains(o))
                        values << o;
                }
                terms.append(listTerm(col.name, values));
            } else if (col.type == 2) {
                terms.append(term(col.name, 2, "GE", QString::number(2 + mRandom.below(200))));
            } else if (col.type == 3) {
                const double v = col.name == "Pitch" ? mRandom.uniform(0.012, 0.05) : mRandom.uniform(0.05, 0.8);
                terms.append(term(col.name, 3, mRandom.chance(0.5) ? "LE" : "GE", num(v)));
            } else if (col.name == "Refdes") {
                terms.append(textTerm(col.name, mRandom.pick(refdesPatterns)));
            } else if (col.name == "EDA Name") {
                terms.append(textTerm(col.name, mRandom.pick(edaPatterns)));
            } else {
                // Passes the column's own type on, since Symbol is type 9 in the Ignore table and
                // 5 in the Holes table.
                terms.append(textTerm(col.name, mRandom.pick(textPatterns), col.type));
            }
        }
        conditions.append(condition(name, i + 1, (i % 23) != 22, terms));
        int added = 0;
        for (int r = 0; r < ruleCols.size(); ++r) {
            const Column& col = ruleCols.at(r);
            const bool last = r == ruleCols.size() - 1;
            // Each column is kept with a chance of 0.6, and the last one is forced if none was
            // kept, so every condition has at least one rule. Tables with a single rule column,
            // such as Fiducial, get it in every row.
            if (!mRandom.chance(0.6) && !(last && added == 0))
                continue;
            ++added;
            // Counts run from 0 to 3; the remaining case is a length from 0.1 to 2.0 with three
            // decimals.
            if (col.type == 1)
                rules.append(rule(col.name, name, 1, mRandom.pick(col.options)));
            else if (col.type == 2)
                rules.append(rule(col.name, name, 2, QString::number(mRandom.below(4))));
            else
                rules.append(rule(col.name, name, 3, num(mRandom.uniform(0.1, 2.0), 3)));
        }
    }
    // The definitions come from the same column lists as the rows, so each name used in a term or
    // rule is also declared.
    QJsonObject termDefs;
    for (const Column& c : termCols)
        termDefs.insert(c.name, termDef(c.type, c.options, c.def));
    QJsonObject ruleDefs;
    for (const Column& c : ruleCols)
        ruleDefs.insert(c.name, termDef(c.type, c.options, c.def));
    return ruleSet(termDefs, ruleDefs, conditions, QJsonObject{{"STANDARD", rules}});
}

} // namespace KVX4Gen
