#pragma once

#include "kevra/core/wordlist_file.h"

// The example table of the translation tests: two languages and four native
// strings, one of them without a Dutch translation.
inline const kevra::WordListContents kExample{{"DUTCH", "SPANISH"},
                                              {{"Open", "Openen", "Abrir"},
                                               {"File", "Bestand", "Archivo"},
                                               {"Open file", "Bestand openen", "Abrir archivo"},
                                               {"Save", "", "Guardar"}}};
