/* Binds scripts to map 0 through macros set ahead of each function: a timed event first, then
   objects found by position. Positions count from one, so 2, 7 means the town at x 1, y 6. */
#define MAP_NUMBER 0
#define EVENT_TYPE 1
#define EVENT_NUMBER 3
#define EVENT_NAME "Tick"
#define EVENT_FIRST_DAY 2
#define EVENT_PERIOD 7
#define EVENT_GOLD 5
#define EVENT_MESSAGE "hi"
Tick(){ f_Win(0); }
#undef EVENT_...
#define POSITION_X 2
#define POSITION_Y 7
#define POSITION_L 0
#define EVENT_OBJECT 92
#define EVENT_TYPE 12
ScriptBody(){ f_Lose(0); }
#define EVENT_NUMBER -1
#define EVENT_TYPE 9
TownTimed(){}
#define EVENT_OBJECT 500
#define EVENT_HOST 92
/* Slot 0 holds the garrison's hero in the harness's town. */
#define EVENT_ARMY_SLOT 0
#define EVENT_TYPE 16
ScriptBody(){ f_Win(1); }
#undef EVENT_...
#undef POSITION_...
#define POSITION_X 3
#define POSITION_Y 7
#define POSITION_L 0
#define EVENT_OBJECT 9
#define EVENT_TYPE 6
#define EVENT_NUMBER 0
#define EVENT_WANDER 3
#define WANDER_RADIUS -1
/* Custom is defined only at the end, after this call. */
Go(){ Custom(1, 2); }
#undef EVENT_...
#undef POSITION_...
#define POSITION_X 11
#define POSITION_Y 7
#define POSITION_L 0
#define EVENT_OBJECT 55
#define EVENT_TYPE 18
ScriptBody(){ return((f_Materials(0,0)) > (99)); }
/* POSITION_Y and POSITION_L keep their values from above. */
#define POSITION_X 13
#define EVENT_OBJECT 23
#define EVENT_TYPE 20
EventAction(){ Go(); }
#define POSITION_X 15
#define EVENT_OBJECT 21
#define EVENT_TYPE 21
char boom;
#undef EVENT_TYPE
Custom(a, b){ f_Win(a); }
