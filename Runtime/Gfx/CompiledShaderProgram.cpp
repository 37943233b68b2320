#include "Runtime/Gfx/CompiledShaderProgram.h"

#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/ShaderChannelMap.h"

CompiledShaderProgram::~CompiledShaderProgram()
{
    delete program;
    for (GpuProgramParamTable*& table : paramTables)
    {
        delete table;
        table = nullptr;
    }
    delete channels;
}
