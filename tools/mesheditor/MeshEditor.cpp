// mesheditor: runs the engine's mesh editor screen on its own, for drawing
// and animating the meshes levels and models use. Meshes and animations are
// read from and saved to the asset folders, so run it from the game's folder.

#include "engine/core/DebugFlags.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/modules/Engine.h"
#include "engine/platform/Process.h"
#include "engine/rendering/MeshEditorState.h"

int main()
{
    VantorEngine::Platform::Process::IgnoreWriteFailureSignals();
    VantorEngine::Platform::Process::CatchStopSignals();
    constexpr int FrameRate = 60;
    VantorEngine::MeshEditorState editor;
    try
    {
        VantorEngine::Engine engine({&editor}, FrameRate, VantorEngine::DebugFlags{});
        engine.Run();
    }
    catch (const VantorEngine::Exception& exception)
    {
        VantorEngine::Log::Line(exception.GetInfo());
        return 1;
    }
    catch (const VantorEngine::Exception* exception)
    {
        VantorEngine::Log::Line(exception->GetInfo());
        delete exception;
        return 1;
    }
    return 0;
}
