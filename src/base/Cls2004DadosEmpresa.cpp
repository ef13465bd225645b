#include "Cls2004DadosEmpresa.h"

Cls2004DadosEmpresa &DadosEmpresa()
{
    static Cls2004DadosEmpresa instance;
    return instance;
}
