#pragma once

// A property as the ERP's classes have them: a read accessor named like it, a write accessor
// set<Name> that stores the value unchanged and checks nothing, and the value in m_<Name>,
// value-initialised. `Acesso` (private or protected) is the access of the value, and of what
// follows the macro in the class.
#define VORTA_PROPRIEDADE(Acesso, Type, Name)                                                                          \
public:                                                                                                                \
    Type Name() const                                                                                                  \
    {                                                                                                                  \
        return m_##Name;                                                                                               \
    }                                                                                                                  \
    void set##Name(const Type &v)                                                                                      \
    {                                                                                                                  \
        m_##Name = v;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    Acesso:                                                                                                            \
    Type m_##Name {};
