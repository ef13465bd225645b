#pragma once

class GridView;

// Gives a grid the system's value formats and regional settings: each cell shows
// TextoCelula of its value and its column's format. Every grid a screen shows takes it.
void PreparaGrelha(GridView &grelha);
