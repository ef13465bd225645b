/*
 * Holds the keypad's fixed key table and computes, from the shown command keys and operators, how
 * much of the key block is cut away and where the command keys go. The table gives the block
 * positions of the character, backspace and Enter keys. Compute places the command keys, which
 * have no fixed rectangle.
 */
#include "NumericKeypadLayout.h"

#include <cmath>

namespace NumericKeypadLayout {

const std::array<KeyDef, 20> &Keys()
{
    using A = KeyArray;
    using E = KeyEvent;
    // Built once on first call. The rectangles of the character, backspace and Enter keys are
    // fixed in block twips.
    static const std::array<KeyDef, 20> keys {{
        {A::Outras, Escape, 1, "Esc", {}, E::Escape, false},
        {A::Outras, Anula, 1, "", {}, E::Anula, false},
        {A::Outras, Executa, 1, "", {}, E::Executa, false},
        {A::Teclas, 0, 3, "+", {15, 750, 855, 795}, E::Caracter, true},
        {A::Teclas, 4, 3, "-", {15, 1545, 855, 795}, E::Caracter, true},
        {A::Teclas, 8, 3, "*", {15, 2340, 855, 795}, E::Caracter, true},
        {A::Teclas, 12, 3, "/", {15, 3135, 855, 795}, E::Caracter, true},
        {A::Teclas, 1, 3, "7", {870, 750, 855, 795}, E::Caracter, false},
        {A::Teclas, 2, 3, "8", {1725, 750, 855, 795}, E::Caracter, false},
        {A::Teclas, 3, 3, "9", {2580, 750, 855, 795}, E::Caracter, false},
        {A::Teclas, 5, 3, "4", {870, 1545, 855, 795}, E::Caracter, false},
        {A::Teclas, 6, 3, "5", {1725, 1545, 855, 795}, E::Caracter, false},
        {A::Teclas, 7, 3, "6", {2580, 1545, 855, 795}, E::Caracter, false},
        {A::Teclas, 9, 3, "1", {870, 2340, 855, 795}, E::Caracter, false},
        {A::Teclas, 10, 3, "2", {1725, 2340, 855, 795}, E::Caracter, false},
        {A::Teclas, 11, 3, "3", {2580, 2340, 855, 795}, E::Caracter, false},
        {A::Teclas, 13, 3, "0", {870, 3135, 1695, 795}, E::Caracter, false},
        {A::Teclas, 14, 3, ".", {2580, 3135, 855, 795}, E::Caracter, false},
        {A::Outras, Backspace, 1, "", {3435, 750, 1095, 795}, E::KeyDown, false},
        {A::Outras, Enter, 1, "", {3450, 1560, 1065, 2370}, E::Return, false},
    }};
    return keys;
}

Result Compute(const Options &options)
{
    Result r;
    const int shown = int(options.escape) + int(options.anula) + int(options.executa);
    // The top row is cut only when all three command keys are hidden.
    r.cutTop = shown > 0 ? 0 : CommandRowHeight;
    r.cutLeft = options.operadores ? 0 : OperatorColumnWidth;
    r.inner = QSizeF(BlockWidth - r.cutLeft, BlockHeight - r.cutTop);
    r.blockPos = QPointF(-r.cutLeft, -r.cutTop);
    if (shown > 0) {
        // The width left visible is rounded to whole twips and split by integer division. With all
        // three keys and the operators, each key is 4545/3 = 1515 twips wide. Without the
        // operators it is 3690/3 = 1230, and two keys get 4545/2 = 2272.
        const long long span = std::llround(BlockWidth - r.cutLeft);
        r.commandWidth = double(span / shown);
        // Block coordinates start left of the cut column, so the first shown key starts at the
        // visible left edge.
        double left = r.cutLeft;
        // Shown keys are packed left to right in the order Escape, Anula, Executa. A hidden key
        // keeps its null rectangle.
        const auto place = [&](bool on, QRectF &rect) {
            if (!on)
                return;
            // Down to the first row of keys, which starts 15 twips above the row's end.
            rect = QRectF(left, 0, r.commandWidth, FirstKeyRowTop);
            left += r.commandWidth;
        };
        place(options.escape, r.escape);
        place(options.anula, r.anula);
        place(options.executa, r.executa);
    }
    return r;
}

} // namespace NumericKeypadLayout
