/*
 * Draws random but plausible component packages and turns them into the terms of classification
 * rules. makeShape picks a builder by family code, and the builder fills a Shape with an alias,
 * sizes, leads and choice values; shapeTerms then writes terms for the fields that are filled,
 * several of them only by chance. Sizes in a Shape are inches, though most builders reckon in
 * millimetres and multiply by kMm. Choices come from the Random passed in, so adding or moving a
 * draw changes what a seed produces afterwards. The lists at the top are also the choices that
 * classificationTermDefs offers, so a word used by a builder has to be in them.
 */
#include "package_shapes.h"

#include "rule_json.h"

#include <cmath>

namespace KVX4Gen {

namespace {

// Inches per millimetre: 1.6 mm times kMm is about 0.063 in.
const double kMm = 1.0 / 25.4;

// In alphabetical order, as the choice list of the BaseType and JEDEC terms. kFamilyOrder holds
// the same 17 codes in another order, and kFamilyWeight has one share for each entry there,
// together 100. A new family needs an entry in all three, with its weight at the matching place.
const QStringList kFamilies = {"at", "cc", "cy", "db", "fm", "fp", "ga", "ip", "lf",
                               "ma", "pm", "so", "xc", "xd", "xh", "xs", "xx"};
// Row order of the generated table: the common families first, as a line would keep them.
const QStringList kFamilyOrder = {"xd", "at", "so", "cc", "fp", "ga", "ip", "cy", "fm",
                                  "db", "lf", "ma", "xc", "xs", "pm", "xh", "xx"};
// Relative share of each family in kFamilyOrder.
const QVector<int> kFamilyWeight = {22, 3, 18, 8, 8, 7, 4, 5, 4, 2, 2, 2, 9, 2, 1, 1, 2};

// Becomes the choice list of LeadForm. The builders below write these words literally, so renaming
// one here means renaming it there.
const QStringList kLeadForms = {"Gullwing", "J-Lead", "Inverted-J", "L-Bend", "C-Bend", "S-Bend", "Flat",
                                "Ball", "Column", "No-Lead", "Castellated", "Wraparound", "Through-Hole",
                                "Press-Fit", "Post"};
const QStringList kLeadPositions = {"Ends", "Dual", "Quad", "Single", "Bottom", "Axial", "Radial", "Perimeter"};
const QStringList kSubTypes = {"Resistor", "Capacitor", "Inductor", "Ferrite", "Diode", "LED", "Transistor",
                               "Regulator", "IC", "Memory", "Processor", "Crystal", "Oscillator", "Fuse",
                               "Relay", "Connector", "Switch", "Battery", "Module", "Mechanical",
                               "Test Point", "Fiducial", "Buzzer"};
// "SMD", passed along with this list in classificationTermDefs, has to stay one of its entries.
const QStringList kMountTypes = {"SMD", "THT", "Press-Fit", "Mixed"};
const QStringList kPolarities = {"Polarized", "Non-Polarized"};

// A length term around a nominal value with a varied operator.
QJsonObject lengthTerm(Random& rnd, const QString& name, double nominal)
{
    // One tolerance of 3 to 12 percent serves both ends: a nominal 0.1 with 0.05 drawn gives 0.095
    // and 0.105.
    const double tol = rnd.uniform(0.03, 0.12);
    const double lo = nominal * (1.0 - tol);
    const double hi = nominal * (1.0 + tol);
    // Twenty equal chances: 14 give a CC pair, 2 an LE limit, and one each goes to LT, CO, OC and
    // OO.
    const int form = rnd.below(20);
    if (form < 14)
        return term(name, 3, "CC", num(lo) + "," + num(hi));
    if (form < 16)
        return term(name, 3, "LE", num(hi));
    if (form < 17)
        return term(name, 3, "LT", num(hi));
    // A range open at one end still needs two parts, so the missing bound is written as the word
    // MAXINT, or MININT in the next case.
    if (form < 18)
        return term(name, 3, "CO", num(lo) + ",MAXINT");
    if (form < 19)
        return term(name, 3, "OC", "MININT," + num(hi));
    return term(name, 3, "OO", num(lo) + "," + num(hi));
}

// Three in ten are an exact pitch, the others a band. The band is narrower for fine pitches so
// that neighbours stay apart: 0.5 mm is 0.0197 in and gives about 0.0187 to 0.0207, which does not
// reach the band around 0.4 mm. 1.27 mm is 0.05 in and gives 0.048 to 0.052.
QJsonObject pitchTerm(Random& rnd, double pitch)
{
    if (rnd.chance(0.3))
        return term("Pitch", 3, "EQ", num(pitch));
    const double tol = pitch < 0.03 ? 0.001 : 0.002;
    return term("Pitch", 3, "CC", num(pitch - tol) + "," + num(pitch + tol));
}

QJsonObject leadsTerm(Random& rnd, int leads)
{
    // Drawn before the lead count is looked at, so parts with few leads use up a draw as well.
    // Below 4 leads the count is always exact. For 8 leads, CC gives "8,9" and VAL gives "8,10".
    const int form = rnd.below(10);
    if (form < 7 || leads < 4)
        return term("#Leads", 2, "EQ", QString::number(leads));
    if (form < 9)
        return term("#Leads", 2, "CC", QString::number(leads) + "," + QString::number(leads + 1));
    return term("#Leads", 2, "VAL", QString::number(leads) + "," + QString::number(leads + 2));
}

// Keeps the order of the list and takes its first entry without a draw, so a list with entries
// never yields an empty choice. The rest follow with even odds until most is reached: from IC,
// Processor, Memory, IC is always there.
QStringList someOf(Random& rnd, const QStringList& list, int most)
{
    QStringList out;
    for (const QString& s : list) {
        if (out.size() < most && (out.isEmpty() || rnd.chance(0.5)))
            out << s;
    }
    return out;
}

// --- package shapes per family -------------------------------------------------------------

Shape chipShape(Random& rnd)
{
    // Sizes in millimetres; they become inches when copied into the Shape.
    struct Chip { const char* code; double l, w, h; };
    static const Chip chips[] = {{"01005", 0.4, 0.2, 0.13}, {"0201", 0.6, 0.3, 0.3}, {"0402", 1.0, 0.5, 0.5},
                                 {"0603", 1.6, 0.8, 0.8}, {"0805", 2.0, 1.25, 1.0}, {"1206", 3.2, 1.6, 1.2},
                                 {"1210", 3.2, 2.5, 1.6}, {"1812", 4.5, 3.2, 1.8}, {"2010", 5.0, 2.5, 0.6},
                                 {"2512", 6.3, 3.2, 0.6}};
    // RES and CAP stand twice to be drawn twice as often: 2 in 8 each, against 1 in 8 for each
    // other kind.
    static const QStringList kinds = {"RES", "RES", "CAP", "CAP", "IND", "FER", "LED", "DIO"};
    // The bound is worked out from the array, so a new row in the table is drawn without further
    // change.
    const Chip& c = chips[rnd.below(int(sizeof(chips) / sizeof(chips[0])))];
    const QString kind = rnd.pick(kinds);
    Shape s;
    s.family = "xd";
    s.alias = kind + "-" + c.code;
    s.length = c.l * kMm;
    s.width = c.w * kMm;
    s.height = c.h * kMm;
    s.leads = 2;
    s.sides = 2;
    s.leadForm = "Wraparound";
    s.position = "Ends";
    // LEDs and diodes have a direction, so polarity and symmetry are set from the same flag and
    // cannot disagree.
    const bool polar = kind == "LED" || kind == "DIO";
    s.polarity = polar ? "Polarized" : "Non-Polarized";
    s.symmetrical = polar ? "No" : "Yes";
    s.subTypes = kind == "RES" ? QStringList{"Resistor"} : kind == "CAP" ? QStringList{"Capacitor"}
               : kind == "IND" ? QStringList{"Inductor"} : kind == "FER" ? QStringList{"Ferrite", "Inductor"}
               : kind == "LED" ? QStringList{"LED"} : QStringList{"Diode"};
    s.eda = "*" + QString(c.code) + "*";
    // Three in ten turn into another body after the chip has been filled in. Family, leads, sides,
    // position and the chip's height are kept; what is set below replaces the rest.
    if (rnd.chance(0.3)) {
        // tantalum and diode bodies of the same family
        static const QStringList other = {"TANT-3216", "TANT-3528", "TANT-6032", "TANT-7343", "SOD-123",
                                          "SOD-323", "DO-214AC", "DO-214AA"};
        s.alias = rnd.pick(other);
        s.leadForm = s.alias.startsWith("TANT") ? "L-Bend" : s.alias.startsWith("SOD") ? "Gullwing" : "J-Lead";
        s.subTypes = s.alias.startsWith("TANT") ? QStringList{"Capacitor"} : QStringList{"Diode", "LED"};
        s.polarity = "Polarized";
        s.symmetrical = "No";
        s.length = rnd.uniform(2.5, 8.0) * kMm;
        // Taken from the length just drawn, so the body is never wider than 0.7 of its length.
        s.width = s.length * rnd.uniform(0.45, 0.7);
        // The pattern was built from the chip code, which no longer fits the new alias. Left
        // empty, shapeTerms writes no EDA Name.
        s.eda.clear();
    }
    return s;
}

Shape smallOutlineShape(Random& rnd)
{
    // Pitch and body width are in millimetres; the lead limits are both included.
    struct Kind { const char* name; double pitch; int minLeads, maxLeads; double bodyWidth; const char* form; };
    static const Kind kinds[] = {{"SOIC", 1.27, 8, 28, 6.0, "Gullwing"}, {"SOIC-W", 1.27, 16, 28, 10.3, "Gullwing"},
                                 {"SSOP", 0.65, 8, 48, 7.8, "Gullwing"}, {"TSSOP", 0.65, 8, 38, 6.4, "Gullwing"},
                                 {"MSOP", 0.5, 8, 16, 4.9, "Gullwing"}, {"SOT", 0.95, 3, 6, 2.8, "Gullwing"},
                                 {"DFN", 0.5, 6, 14, 3.0, "No-Lead"}, {"SOJ", 1.27, 20, 44, 8.5, "J-Lead"}};
    const Kind& k = kinds[rnd.below(int(sizeof(kinds) / sizeof(kinds[0])))];
    // Steps of two from the least to the most: for SOIC below(11) gives 8, 10 and so on up to 28.
    int leads = k.minLeads + 2 * rnd.below((k.maxLeads - k.minLeads) / 2 + 1);
    // The step of two would give SOT 3 or 5 leads only, so it is drawn again from 3 to 6.
    if (QString(k.name) == "SOT")
        leads = 3 + rnd.below(4);
    Shape s;
    s.family = "so";
    const QString name = k.name;
    // The W mark moves behind the count: "SOIC-W" with 16 leads becomes "SOIC-16W", while SSOP
    // with 20 is "SSOP-20".
    s.alias = name.endsWith("-W") ? name.left(name.size() - 2) + "-" + QString::number(leads) + "W"
                                  : name + "-" + QString::number(leads);
    s.pitch = k.pitch * kMm;
    // Leads per side, rounded up, times the pitch, plus 0.6 mm. Eight leads at 1.27 give 4 * 1.27
    // + 0.6 = 5.68 mm; a SOT with 5 leads counts 3 on its longer side.
    s.length = ((leads + 1) / 2 * k.pitch + 0.6) * kMm;
    s.width = k.bodyWidth * kMm;
    s.height = (k.pitch > 1.0 ? 1.75 : 1.1) * kMm;
    s.leads = leads;
    s.sides = 2;
    s.leadForm = k.form;
    s.position = "Dual";
    s.polarity = "Polarized";
    s.symmetrical = rnd.chance(0.8) ? "Yes" : "No";
    s.subTypes = name == "SOT" ? QStringList{"Transistor", "Diode", "Regulator"} : QStringList{"IC", "Memory", "Regulator"};
    // Sizes go in as hundredths of a millimetre cut to whole numbers, so a SOIC with 8 leads
    // starts with "SOIC127P600X". The star at the end leaves the rest of the name open.
    s.eda = QString("%1%2P%3X%4-%5N*").arg(QString(name).remove("-W")).arg(int(k.pitch * 100)).arg(int(k.bodyWidth * 100))
                .arg(int(s.height / kMm * 100)).arg(leads);
    // No other builder sets this field, so ZVQ Name terms come from small outline parts alone.
    s.zvq = s.alias.toLower();
    return s;
}

Shape quadShape(Random& rnd, bool flatPack)
{
    // Each list is drawn from with its length as a literal number, here 12. Change both together
    // when an entry is added or removed.
    static const int qfpLeads[] = {32, 44, 48, 52, 64, 80, 100, 128, 144, 176, 208, 256};
    static const int qfnLeads[] = {12, 16, 20, 24, 28, 32, 40, 48, 56, 64, 72, 100};
    static const int plccLeads[] = {20, 28, 32, 44, 52, 68, 84};
    static const double pitches[] = {0.4, 0.5, 0.65, 0.8};
    Shape s;
    s.family = flatPack ? "fp" : "cc";
    s.position = "Quad";
    s.sides = 4;
    s.polarity = "Polarized";
    s.subTypes = QStringList{"IC", "Processor", "Memory"};
    // Drawn for each quad part, although the PLCC and LCC branch replaces it with 1.27 below.
    double pitchMm = pitches[rnd.below(4)];
    if (flatPack) {
        static const QStringList prefixes = {"TQFP", "LQFP", "LQFP", "MQFP", "QFP"};
        s.leads = qfpLeads[rnd.below(12)];
        s.alias = rnd.pick(prefixes) + "-" + QString::number(s.leads);
        s.leadForm = "Gullwing";
        // The height follows the first letter of the alias: T gives 1.2 mm, L gives 1.6, and MQFP
        // and QFP get 3.4.
        s.height = (s.alias.startsWith("T") ? 1.2 : s.alias.startsWith("L") ? 1.6 : 3.4) * kMm;
    } else if (rnd.chance(0.75)) {
        // Three quarters of the parts that are not flat packs take this branch; the rest become
        // PLCC or LCC.
        s.leads = qfnLeads[rnd.below(12)];
        s.alias = QString(rnd.chance(0.7) ? "QFN-" : "VQFN-") + QString::number(s.leads);
        s.leadForm = "No-Lead";
        s.height = 0.9 * kMm;
    } else {
        s.leads = plccLeads[rnd.below(7)];
        s.alias = QString(rnd.chance(0.8) ? "PLCC-" : "LCC-") + QString::number(s.leads);
        s.leadForm = s.alias.startsWith("P") ? "J-Lead" : "Castellated";
        pitchMm = 1.27;
        s.height = 3.6 * kMm;
    }
    // A quarter of the leads along one side, plus room for the corners and, on flat packs, the
    // leads. 100 leads at 0.5 mm in a flat pack give 12.5 + 3.0 = 15.5 mm.
    const double body = s.leads / 4.0 * pitchMm + (flatPack ? 3.0 : 0.8);
    s.length = body * kMm;
    s.width = body * kMm;
    s.pitch = pitchMm * kMm;
    // The alias carries the size rounded to whole millimetres, so the 15.5 above appears as 16. It
    // is added last because the height and lead form were chosen from the bare prefix.
    s.alias += "-" + mmText(std::round(body)) + "X" + mmText(std::round(body));
    // %3 stands twice and one argument fills both, as the body is square. The example above gives
    // "QFP50P1550X1550*-100N".
    s.eda = QString("%1%2P%3X%3*-%4N").arg(flatPack ? "QFP" : "QFN").arg(int(pitchMm * 100))
                .arg(int(body * 100)).arg(s.leads);
    return s;
}

Shape gridShape(Random& rnd)
{
    static const double pitches[] = {0.4, 0.5, 0.65, 0.8, 1.0, 1.27};
    static const QStringList prefixes = {"BGA", "FBGA", "FBGA", "UBGA", "WLCSP", "LGA", "CGA"};
    Shape s;
    s.family = "ga";
    const QString prefix = rnd.pick(prefixes);
    // WLCSP and CGA have a fixed pitch and use no draw here.
    const double pitchMm = prefix == "WLCSP" ? 0.4 : prefix == "CGA" ? 1.27 : pitches[rnd.below(6)];
    // Balls along one side: 3 to 10 for WLCSP, 6 to 35 for the others.
    const int n = prefix == "WLCSP" ? 3 + rnd.below(8) : 6 + rnd.below(30);
    // Four in ten lack a square block in the middle, a third of the side each way: n = 15 gives
    // 225 - 25 = 200 balls.
    s.leads = n * n - (rnd.chance(0.4) ? (n / 3) * (n / 3) : 0);
    s.alias = prefix + "-" + QString::number(s.leads);
    // The grid plus an edge, which is 1.0, 1.5 or 2.0 mm except for WLCSP. n = 15 at 0.8 mm with
    // the smallest edge gives 13 mm.
    const double body = n * pitchMm + (prefix == "WLCSP" ? 0.1 : 1.0 + rnd.below(3) * 0.5);
    s.length = body * kMm;
    s.width = body * kMm;
    s.height = (prefix == "WLCSP" ? 0.5 : 1.4) * kMm;
    s.pitch = pitchMm * kMm;
    // Zero is a real value here, not an unset one: shapeTerms writes Leaded Sides for anything
    // from 0 up.
    s.sides = 0;
    s.leadForm = prefix == "LGA" ? "No-Lead" : prefix == "CGA" ? "Column" : "Ball";
    s.position = "Bottom";
    s.polarity = "Polarized";
    s.subTypes = QStringList{"IC", "Processor", "Memory"};
    if (rnd.chance(0.5))
        s.eda = QString("*BGA%1C%2P*").arg(s.leads).arg(int(pitchMm * 100));
    return s;
}

Shape inLineShape(Random& rnd)
{
    Shape s;
    s.family = "ip";
    s.mount = "THT";
    s.leadForm = "Through-Hole";
    // This builder reckons in inches throughout, so its sizes must not be multiplied by kMm.
    s.pitch = 0.1;
    s.polarity = "Polarized";
    if (rnd.chance(0.7)) {
        // Even counts from 4 to 64, since a DIP has two equal rows.
        s.leads = 4 + 2 * rnd.below(31);
        // The wide body needs at least 24 leads, and below that no draw is made. A wide part with
        // 28 leads is "DIP-28W", 0.6 in wide and 28 / 2 * 0.1 + 0.05 = 1.45 in long.
        const bool wide = s.leads >= 24 && rnd.chance(0.7);
        s.alias = "DIP-" + QString::number(s.leads) + (wide ? "W" : "");
        s.width = wide ? 0.6 : 0.3;
        s.length = s.leads / 2 * 0.1 + 0.05;
        s.position = "Dual";
        s.sides = 2;
        s.subTypes = QStringList{"IC", "Switch"};
        s.eda = "DIP" + QString::number(s.leads) + "*";
    } else {
        // From 3 to 16 leads in one row. No width is set in this branch.
        s.leads = 3 + rnd.below(14);
        s.alias = (rnd.chance(0.8) ? "SIP-" : "ZIP-") + QString::number(s.leads);
        s.length = s.leads * 0.1 + 0.02;
        s.position = "Single";
        s.sides = 1;
        s.subTypes = QStringList{"Resistor", "IC"};
    }
    s.height = rnd.uniform(0.13, 0.2);
    return s;
}

Shape cylinderShape(Random& rnd)
{
    Shape s;
    s.family = "cy";
    s.leads = 2;
    // Four even chances: MELF bodies, axial parts, and two for the round capacitors, SMD for 2 and
    // radial for 3.
    const int kind = rnd.below(4);
    if (kind == 0) {
        static const QStringList melfs = {"MELF", "MINIMELF", "MICROMELF"};
        s.alias = rnd.pick(melfs);
        s.length = (s.alias == "MELF" ? 5.8 : s.alias == "MINIMELF" ? 3.5 : 2.0) * kMm;
        s.width = s.length * 0.42;
        s.leadForm = "Wraparound";
        s.position = "Ends";
        s.subTypes = QStringList{"Resistor", "Diode"};
    } else if (kind == 1) {
        // Lead span in inches, 0.3 to 1.0 in steps of 0.1. It serves as the pitch and names the
        // part, and the body is 0.1 shorter so that the leads have room to bend.
        const double span = 0.3 + 0.1 * rnd.below(8);
        s.alias = "AXIAL-" + num(span, 1);
        s.pitch = span;
        s.length = span - 0.1;
        s.leadForm = "Through-Hole";
        s.position = "Axial";
        s.mount = "THT";
        s.subTypes = QStringList{"Resistor", "Diode", "Inductor"};
    } else {
        static const double diameters[] = {4.0, 5.0, 6.3, 8.0, 10.0, 12.5, 16.0};
        static const double heights[] = {5.4, 5.8, 7.7, 10.2, 13.5, 16.5};
        const double d = diameters[rnd.below(7)];
        const double h = heights[rnd.below(6)];
        const bool smd = kind == 2;
        s.alias = QString(smd ? "CAPAE-" : "RADIAL-") + mmText(d) + "X" + mmText(h);
        // The alias keeps the nominal size, while the case gets 0.3 mm more in each direction.
        s.length = (d + 0.3) * kMm;
        s.width = (d + 0.3) * kMm;
        s.height = (h + 0.3) * kMm;
        s.leadForm = smd ? "Flat" : "Through-Hole";
        // An empty position makes shapeTerms leave LeadPosition out.
        s.position = smd ? QString() : QString("Radial");
        s.mount = smd ? "SMD" : "THT";
        // Only the radial kind has a pitch, growing with the diameter: 5.0 mm gives 2.0, 8.0 gives
        // 3.5, and 10.0 or more gives 5.0.
        if (!smd)
            s.pitch = (d < 6 ? 2.0 : d < 10 ? 3.5 : 5.0) * kMm;
        s.subTypes = QStringList{"Capacitor"};
        s.polarity = "Polarized";
        s.symmetrical = "No";
    }
    return s;
}

Shape miscShape(Random& rnd, const QString& family)
{
    Shape s;
    s.family = family;
    if (family == "fm") {
        static const QStringList tos = {"TO-220", "TO-220F", "TO-247", "TO-3P", "TO-252", "TO-263", "TO-263-7"};
        s.alias = rnd.pick(tos);
        // Decides mount, lead form and length together, so that the three agree.
        const bool smd = s.alias == "TO-252" || s.alias.startsWith("TO-263");
        s.leads = s.alias.endsWith("-7") ? 7 : 3;
        s.length = (s.alias == "TO-247" || s.alias == "TO-3P" ? 15.9 : smd ? 6.6 + rnd.below(2) * 3.5 : 10.0) * kMm;
        s.width = s.length * rnd.uniform(0.55, 0.95);
        // The order of the tests matters only for the names listed: TO-247 first, then the part
        // with seven leads, then 2.54 mm for the rest.
        s.pitch = (s.alias == "TO-247" ? 5.45 : s.leads == 7 ? 1.27 : 2.54) * kMm;
        s.mount = smd ? "SMD" : "THT";
        s.leadForm = smd ? "Gullwing" : "Through-Hole";
        s.position = "Single";
        s.sides = 1;
        s.subTypes = QStringList{"Transistor", "Regulator", "Diode"};
        s.polarity = "Polarized";
        s.symmetrical = "No";
    } else if (family == "db") {
        static const QStringList discs = {"BAT-CR1220", "BAT-CR1632", "BAT-CR2032", "BAT-CR2450", "DISC-5MM",
                                          "DISC-7.5MM", "BUZZER-9MM", "BUZZER-12MM"};
        s.alias = rnd.pick(discs);
        // Drawn without regard to the size in the alias; no length is set for discs.
        s.width = rnd.uniform(5.0, 25.0) * kMm;
        s.leads = 2;
        s.mount = rnd.chance(0.7) ? "THT" : "SMD";
        s.leadForm = s.mount == "THT" ? "Through-Hole" : "Flat";
        s.subTypes = s.alias.startsWith("BAT") ? QStringList{"Battery"} : s.alias.startsWith("DISC")
                   ? QStringList{"Capacitor"} : QStringList{"Buzzer"};
        s.polarity = s.alias.startsWith("DISC") ? "Non-Polarized" : "Polarized";
    } else if (family == "lf") {
        static const QStringList longs = {"HC-49", "HC-49-SMD", "OSC-7X5", "RELAY-SPDT", "RELAY-DPDT",
                                          "FUSE-5X20", "FUSE-6X32"};
        s.alias = rnd.pick(longs);
        s.length = rnd.uniform(7.0, 32.0) * kMm;
        s.width = s.length * rnd.uniform(0.3, 0.5);
        // Relays get 5 or 8 leads, oscillators 4, crystals and fuses 2.
        s.leads = s.alias.startsWith("RELAY") ? 5 + 3 * rnd.below(2) : s.alias.startsWith("OSC") ? 4 : 2;
        s.mount = s.alias.endsWith("SMD") || s.alias.startsWith("OSC") ? "SMD" : "THT";
        s.leadForm = s.mount == "SMD" ? "Flat" : "Through-Hole";
        s.subTypes = s.alias.startsWith("HC") ? QStringList{"Crystal"} : s.alias.startsWith("OSC")
                   ? QStringList{"Oscillator"} : s.alias.startsWith("RELAY") ? QStringList{"Relay"} : QStringList{"Fuse"};
    } else if (family == "ma") {
        static const QStringList kinds = {"WIFI", "BT", "GNSS", "LTE", "DCDC", "SOM"};
        const int l = 10 + rnd.below(30);
        // From 10 up to l, so the width never exceeds the length; with l = 10, below(1) leaves 10
        // as the one choice.
        const int w = 10 + rnd.below(l - 9);
        s.alias = "MOD-" + rnd.pick(kinds) + "-" + QString::number(l) + "X" + QString::number(w);
        s.length = l * kMm;
        s.width = w * kMm;
        s.leads = 8 + rnd.below(60);
        s.leadForm = rnd.chance(0.6) ? "Castellated" : "No-Lead";
        s.position = s.leadForm == "Castellated" ? "Perimeter" : "Bottom";
        s.pitch = (rnd.chance(0.5) ? 1.27 : 1.0) * kMm;
        s.subTypes = QStringList{"Module"};
        s.polarity = "Polarized";
        s.symmetrical = "No";
    } else if (family == "pm") {
        static const QStringList posts = {"POST-0.6MM", "POST-1.0MM", "POST-1.5MM", "PRESSFIT-PIN",
                                          "TERMPOST-M2", "TERMPOST-M3", "TERMPOST-M4"};
        s.alias = rnd.pick(posts);
        s.leads = 1;
        s.leadForm = s.alias.startsWith("PRESS") ? "Press-Fit" : "Post";
        s.mount = s.alias.startsWith("PRESS") ? "Press-Fit" : "THT";
        // mid() with length 1 picks a single entry and keeps it a list, as subTypes needs.
        s.subTypes = QStringList{"Connector", "Test Point", "Mechanical"}.mid(rnd.below(3), 1);
    } else if (family == "xc") {
        const int kind = rnd.below(5);
        s.subTypes = QStringList{"Connector"};
        // Two of the five kinds are pin headers, so these come twice as often as each other kind.
        if (kind <= 1) {
            static const double pitches[] = {2.54, 2.0, 1.27};
            const int rows = 1 + rnd.below(2);
            const int cols = 2 + rnd.below(39);
            const double p = pitches[rnd.below(3)];
            // The pitch is named only when it is not the usual 2.54 mm: 2 rows of 20 at 2.54 are
            // plain "HDR-2X20", with 40 leads.
            s.alias = "HDR-" + QString::number(rows) + "X" + QString::number(cols) + (p < 2.5 ? "-" + mmText(p) : "");
            s.leads = rows * cols;
            s.pitch = p * kMm;
            s.length = cols * p * kMm;
            // Just the 1.27 mm headers are surface mounted; the lead form below uses the same
            // limit and has to change with it.
            s.mount = p < 1.5 ? "SMD" : "THT";
            s.leadForm = p < 1.5 ? "Gullwing" : "Through-Hole";
            s.position = rows == 1 ? "Single" : "Dual";
            s.eda = QString("HDR%1X%2*").arg(rows).arg(cols);
        } else if (kind == 2) {
            // Even counts from 4 to 60.
            const int n = 4 + 2 * rnd.below(29);
            const double p = rnd.chance(0.6) ? 0.5 : 1.0;
            s.alias = "FFC-" + QString::number(n) + "-" + mmText(p);
            s.leads = n;
            s.pitch = p * kMm;
            s.length = (n * p + 4.0) * kMm;
            s.leadForm = "Flat";
        } else if (kind == 3) {
            const int n = 2 + rnd.below(11);
            const double p = rnd.chance(0.5) ? 2.0 : 2.5;
            s.alias = "WTB-" + QString::number(n) + "-" + mmText(p);
            s.leads = n;
            s.pitch = p * kMm;
            s.length = (n * p + 2.0) * kMm;
            s.mount = "THT";
            s.leadForm = "Through-Hole";
        } else {
            static const QStringList others = {"USB-C-16P", "USB-C-24P", "USB-MICRO-B", "USB-A", "RJ45",
                                               "DSUB-9", "DSUB-15", "DSUB-25", "BARREL-2.1", "SMA-EDGE"};
            s.alias = rnd.pick(others);
            s.leads = 4 + rnd.below(22);
            s.mount = s.alias.startsWith("USB-C") ? "Mixed" : s.alias.startsWith("USB") || s.alias.startsWith("SMA")
                    ? "SMD" : "THT";
            s.leadForm = s.mount == "THT" ? "Through-Hole" : "Flat";
        }
    } else if (family == "xh") {
        static const QStringList hw = {"MH-M2", "MH-M2.5", "MH-M3", "MH-M4", "STANDOFF-M2.5", "STANDOFF-M3",
                                       "SHIELD-15X15", "SHIELD-20X20", "SHIELD-30X25", "HEATSINK-TO220"};
        s.alias = rnd.pick(hw);
        s.leads = s.alias.startsWith("SHIELD") ? 4 : 1;
        s.mount = s.alias.startsWith("SHIELD") ? "SMD" : s.alias.startsWith("STANDOFF") ? "Press-Fit" : "THT";
        s.subTypes = QStringList{"Mechanical"};
        // replace() alters the string in place, so it works on a copy and the alias stays whole:
        // "MH-M2.5" gives "MH_M2P5*".
        s.eda = QString(s.alias).replace('-', '_').replace('.', 'P') + "*";
    } else if (family == "xs") {
        static const QStringList sw = {"TACT-3X4-SMD", "TACT-4X4-SMD", "TACT-6X6", "TACT-12X12", "DIPSW-2",
                                       "DIPSW-4", "DIPSW-8", "SLIDE-SPDT", "SLIDE-DPDT", "ENC-12MM"};
        s.alias = rnd.pick(sw);
        s.length = rnd.uniform(3.0, 22.0) * kMm;
        // The number after "DIPSW-", which is six characters long, counts the switches, with two
        // leads each: "DIPSW-8" has 16. A new alias of this kind has to keep that form.
        s.leads = s.alias.startsWith("DIPSW") ? 2 * s.alias.mid(6).toInt() : 3 + rnd.below(4);
        s.mount = s.alias.endsWith("SMD") || s.alias.startsWith("DIPSW") ? "SMD" : "THT";
        s.leadForm = s.mount == "SMD" ? "Gullwing" : "Through-Hole";
        s.subTypes = QStringList{"Switch"};
        s.symmetrical = "No";
    } else if (family == "at") {
        static const QStringList nets = {"RNET-4X0402", "RNET-4X0603", "RNET-8X0402", "CNET-4X0402", "CNET-4X0603"};
        s.alias = rnd.pick(nets);
        // The sixth character is the number of elements, with two leads each: "RNET-4X0402" has 8.
        // A count of two digits would be misread.
        s.leads = 2 * s.alias.mid(5, 1).toInt();
        s.pitch = (s.alias.endsWith("0402") ? 0.5 : 0.8) * kMm;
        // The pitch is already in inches here, so the 0.01 added is in inches as well.
        s.length = s.leads / 2 * s.pitch + 0.01;
        s.leadForm = "Wraparound";
        s.position = "Dual";
        s.sides = 2;
        s.subTypes = QStringList{s.alias.startsWith("R") ? "Resistor" : "Capacitor"};
    } else {
        static const QStringList other = {"TP-0.8", "TP-1.0", "TP-1.5", "FID-0.5", "FID-1.0", "FID-1.5",
                                          "JMP-0402", "JMP-0603", "JMP-0805", "LOGO-10MM"};
        // Any code without a branch of its own ends here and is renamed, so a Shape never carries
        // an unknown family.
        s.family = "xx";
        s.alias = rnd.pick(other);
        s.leads = s.alias.startsWith("JMP") ? 2 : 1;
        s.leadForm = s.alias.startsWith("JMP") ? "Wraparound" : s.alias.startsWith("TP") ? "No-Lead" : QString();
        s.subTypes = s.alias.startsWith("TP") ? QStringList{"Test Point"} : s.alias.startsWith("FID")
                   ? QStringList{"Fiducial"} : QStringList{"Resistor"};
        // Cuts the alias at its first dash: "TP-1.0" gives "TP*".
        s.eda = s.alias.left(s.alias.indexOf('-')) + "*";
    }
    return s;
}

} // namespace

// Families without a builder of their own go to miscShape, which also takes unknown codes and
// makes them "xx".
Shape makeShape(Random& rnd, const QString& family)
{
    if (family == "xd")
        return chipShape(rnd);
    if (family == "so")
        return smallOutlineShape(rnd);
    if (family == "fp" || family == "cc")
        return quadShape(rnd, family == "fp");
    if (family == "ga")
        return gridShape(rnd);
    if (family == "ip")
        return inLineShape(rnd);
    if (family == "cy")
        return cylinderShape(rnd);
    return miscShape(rnd, family);
}

// Each chance() stands to the right of its test, so a field that is not set costs no draw.
// Swapping the two would shift the random sequence for everything after.
QJsonArray shapeTerms(Random& rnd, const Shape& s)
{
    QJsonArray terms;
    terms.append(listTerm("BaseType", {s.family}));
    if (s.length > 0 && rnd.chance(0.9))
        terms.append(lengthTerm(rnd, "Length", s.length));
    if (s.width > 0 && rnd.chance(0.75))
        terms.append(lengthTerm(rnd, "Width", s.width));
    // Height is given as an upper limit only, 10 percent above the nominal: 0.04 gives LE 0.044.
    if (s.height > 0 && rnd.chance(0.5))
        terms.append(term("Thickness", 3, "LE", num(s.height * 1.1)));
    if (!s.leadForm.isEmpty())
        terms.append(listTerm("LeadForm", {s.leadForm}));
    if (!s.position.isEmpty() && rnd.chance(0.8))
        terms.append(listTerm("LeadPosition", {s.position}));
    // A part without a pitch gets an NA term with an empty value in one case out of five, and
    // otherwise no Pitch term at all.
    if (s.pitch > 0)
        terms.append(pitchTerm(rnd, s.pitch));
    else if (rnd.chance(0.2))
        terms.append(term("Pitch", 3, "NA", QString()));
    if (s.leads > 0)
        terms.append(leadsTerm(rnd, s.leads));
    if (s.sides >= 0 && rnd.chance(0.7))
        terms.append(term("Leaded Sides", 2, "EQ", QString::number(s.sides)));
    if (!s.eda.isEmpty() && rnd.chance(0.6))
        terms.append(textTerm("EDA Name", s.eda));
    if (!s.zvq.isEmpty() && rnd.chance(0.3))
        terms.append(textTerm("ZVQ Name", s.zvq));
    // The list is tested first because someOf returns nothing for an empty one. At most three
    // types are kept.
    if (!s.subTypes.isEmpty())
        terms.append(listTerm("SubType", someOf(rnd, s.subTypes, 3)));
    // Written for every shape, without a test or a draw, like BaseType above.
    terms.append(listTerm("Mount Type", {s.mount}));
    if (!s.polarity.isEmpty() && rnd.chance(0.8))
        terms.append(listTerm("Polarity", {s.polarity}));
    return terms;
}

// The names and type numbers here have to match those that shapeTerms writes: 3 for lengths, 2 for
// counts. JEDEC offers the family codes too, although shapeTerms writes no term for it.
QJsonObject classificationTermDefs()
{
    return QJsonObject{{"BaseType", termDef(1, kFamilies)}, {"JEDEC", termDef(1, kFamilies)},
                       {"Length", termDef(3)}, {"Width", termDef(3)}, {"Thickness", termDef(3)},
                       {"LeadForm", termDef(1, kLeadForms)}, {"LeadPosition", termDef(1, kLeadPositions)},
                       {"Pitch", termDef(3)}, {"#Leads", termDef(2)}, {"Leaded Sides", termDef(2)},
                       {"EDA Name", termDef(5)}, {"ZVQ Name", termDef(5)}, {"SubType", termDef(1, kSubTypes)},
                       {"Mount Type", termDef(1, kMountTypes, "SMD")},
                       {"Polarity", termDef(1, kPolarities, "Non-Polarized")}};
}

const QStringList& families()
{
    return kFamilies;
}

// Entry i belongs with entry i of familyWeights(), so read the two side by side and never sort one
// alone.
const QStringList& familyOrder()
{
    return kFamilyOrder;
}

const QVector<int>& familyWeights()
{
    return kFamilyWeight;
}

const QStringList& mountTypes()
{
    return kMountTypes;
}

} // namespace KVX4Gen
