#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>

// Where the keys of the numeric keypad (MVTecladoNumCtrl) stand, in twips. All keys sit in
// one key block of 4545 x 3945 twips; the keypad shows only part of it, cutting away the
// command row (Escape, Anula, Executa) at the top when none of those keys is shown, and the
// operator column at the left when the operators are hidden. The keypad's inner area is
// exactly the part of the block that is left. Pure functions; any thread may call them.
namespace NumericKeypadLayout {

constexpr double BlockWidth = 4545;
constexpr double BlockHeight = 3945;
// Height of the command row (the Escape key's top plus its height).
constexpr double CommandRowHeight = 765;
// Where the first row of keys begins; the command keys end there.
constexpr double FirstKeyRowTop = 750;
// Width of the operator column (the minus key's width).
constexpr double OperatorColumnWidth = 855;

// The two key arrays of the keypad: character keys raise OnCaracter, the others their own event.
enum class KeyArray { Teclas, Outras };

// What a touch of the key raises.
enum class KeyEvent { Caracter, KeyDown, Return, Escape, Anula, Executa };

struct KeyDef
{
    KeyArray array;
    int index; // index in its array
    int tag; // key class of the skin pass: 3 character keys, 1 special keys
    const char *caption; // fixed caption ("" for a glyph key or a caption set by the host)
    QRectF rect; // in the key block; empty for the command keys, placed by Compute
    KeyEvent event;
    bool operatorKey;
};

// The 20 keys in the order of the key table: Escape, Anula, Executa, the four operators,
// the digits 7 to 1, 0, the decimal point, backspace and Enter.
const std::array<KeyDef, 20> &Keys();
// Array sizes (indexes run up to these, some unused).
constexpr int TeclasCount = 15;
constexpr int OutrasCount = 8;
// Indexes of the keys of `Outras`.
constexpr int Backspace = 0;
constexpr int Enter = 1;
constexpr int Escape = 4;
constexpr int Anula = 6;
constexpr int Executa = 7;

struct Options
{
    bool escape = false;
    bool anula = false;
    bool executa = false;
    bool operadores = false;
};

struct Result
{
    double cutTop = 0; // a: the part of the block above the inner area
    double cutLeft = 0; // b: the part of the block left of the inner area
    QSizeF inner; // the keypad's inner size
    QPointF blockPos; // where the block goes in the inner area: (-b, -a)
    double commandWidth = 0; // width of each shown command key (0: none shown)
    // The command keys in the block; a null rectangle for a key that is not shown.
    QRectF escape;
    QRectF anula;
    QRectF executa;
};

Result Compute(const Options &options);

} // namespace NumericKeypadLayout
