#include "Game/Sample/RegisterSample.h"

#include "Game/Sample/SampleInputReactor.h"
#include "Game/Sample/SampleMover.h"
#include "Game/Sample/SampleReversiLevel.h"

void RegisterSample()
{
    Sample::LinkSampleMover();
    Sample::LinkSampleInputReactor();
    Sample::LinkSampleReversiLevel();
}
