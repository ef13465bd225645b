#pragma once

class GridView;

// Gives a list grid the system's value formats: each cell's value is shown through the
// display-pattern engine (FormatValue) with its column's format.
void PreparaGrelha(GridView &grelha);
