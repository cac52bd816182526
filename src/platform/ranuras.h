#pragma once
// The slots of a way up (README, Layout: the doors). A folder's struct of
// hooks names each of its slots once, in its member Recorrer, with who fills
// it: the folder's reset empties what that list names, and the start-up test
// checks each slot against its filler and that the list names every member
// of the struct once.

enum class Llenado {
    Arranque, // at program start, until its end
    Ventana,  // by a window while it exists
};

// Empties every slot a struct of hooks lists.
template <typename Ganchos> void VaciarGanchos(Ganchos& g) {
    g.Recorrer([](const char*, auto& ranura, Llenado) { ranura = {}; });
}
