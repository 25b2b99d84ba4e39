// Mapwright. Ver.2.4, Jan 12 2003, by the Mapwright developers
// From the same developers: the Mapwright guide to options and scripts     "see README.md"
/* File Name: "demo.h4c" */

/********** Common Include Part and Local Variables **********/
#include demo.h


/********** Common Include Part and Local Variables **********/
#include demo.h

/* Map0 */
#define MAP_NUMBER 0

/********** Timed Event 0 **********/
#define EVENT_TYPE       MAP_TIMED
#define EVENT_NUMBER     0
#define EVENT_NAME       "Weekly_tithe"
// A single player flag, where the Ambush header adds up three and the object events add up six.
// The tithe is thus addressed to one colour, while EVENT_HUMANAI leaves it open to both human and
// computer control.
#define EVENT_WHOM       B_RED
#define EVENT_HUMANAI    HUMAN + AI
// First day and period work together: starting on day 7 and repeating every 7 days gives days 7,
// 14, 21 and so on. Changing the first day alone shifts the whole series without altering its
// spacing.
#define EVENT_FIRST_DAY  7
#define EVENT_PERIOD     7
// The amounts in the header and the arguments of the call in the script body are written
// separately. Here both say 250 gold, 2 wood and 2 ore, so an edit to one does not carry over to
// the other.
#define EVENT_GOLD       250
#define EVENT_WOOD       2
#define EVENT_ORE        2
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    "The villages pay their tithe."
/*********************************/
Weekly_tithe(){
   // After the receiving player come seven amounts whose meaning depends on position alone, in the
   // order the trailing note gives. A resource that is not given still needs its 0, or every later
   // amount would slide to the wrong resource.
   f_GiveMaterial(P_THIS_OWNER, 250,2,2,0,0,0,0); /* Gold, Wood, Ore, Crystal, Sulfur, Mercury, Gems */
}

/********** Triggerable Event 0 **********/
#define EVENT_TYPE       MAP_TRIGGERED
#define EVENT_NUMBER     0
// The name is also the function name below and the name by which Ambush and the army's triggerable
// event call this script, so a rename has to reach all of them. The header has no player mask or
// day because the script is started by such calls and not by a calendar.
#define EVENT_NAME       "Reward"
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    "A chest!"
/*********************************/
Reward(){
   // The two branches give different rewards: the first shows a text and hands over an artifact
   // and materials, the second adds ten crusaders and shows no text of its own.
   if(f_IsHuman(0)){
    {f_Text("The chest holds a relic.");
     // The pair 124 and 45 is the same one that the Seer and Quest requirement scripts pass to
     // f_HasArtifact, where 45 is marked as a scroll. Changing the pair here alone would make this
     // reward a different artifact from the one those two ask for.
     f_GiveArtifact(FIRST_HERO_IN_THIS_ARMY,2,124,/*s*/45,7);
     // Read by position this is 500 gold, 5 wood, 5 ore and 1 gem. The header amounts of this
     // event are all 0, so these materials come from the script, and only through this branch.
     f_GiveMaterial(P_THIS_OWNER, 500,5,5,0,0,0,1); /* Gold, Wood, Ore, Crystal, Sulfur, Mercury, Gems */
    }
   }else{
     f_GiveCreature(FIRST_HERO_IN_THIS_ARMY,CRUSADER,10);
   }
}

/********** Continuous Event 0 **********/
#define EVENT_TYPE       MAP_CONTINUOUS
#define EVENT_NUMBER     0
#define EVENT_NAME       "Winter_check"
/*********************************/
Winter_check(){
   // The comparison includes the bound: in months 1 and 2 the else branch runs, and from month 3
   // on the script calls f_Win.
   if((f_CurMonth()) >= (3)){
    f_Win(P_THIS_OWNER);
   }else{
    winterOver=FALSE;
   }
}

/********** Placed Event 0 **********/
#define EVENT_TYPE       MAP_PLACED
#define EVENT_NUMBER     0
#define EVENT_NAME       "Ambush"
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN
// HUMAN stands without AI here, so this event is narrower than the others in two ways: three
// colours and human control only.
#define EVENT_HUMANAI    HUMAN
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
Ambush(){
   // The answer picks the outcome: agreeing leads to the fight, whose result then chooses between
   // two texts, and declining goes to the Reward script.
   if(f_Ask("Bandits block the road. Fight them?")){
    // After the hero come seven army slots in order, 0 to 6. An empty slot is a single -1, while a
    // used one takes several values, so the argument count varies with the army. In both used
    // slots the third number equals how many more follow: 0 and nothing for the sprites, 2 and
    // then 166 and 2 for the thunderbirds. Dropping one -1 would shift the remaining slots.
    if(f_Fight(FIRST_HERO_IN_THIS_ARMY
    ,SPRITE,20,0  /* army slot number 0 */
    ,-1  /* army slot number 1 */
    ,THUNDERBIRD,3,2,166,2  /* army slot number 2 */
    ,-1  /* army slot number 3 */
    ,-1  /* army slot number 4 */
    ,-1  /* army slot number 5 */
    ,-1  /* army slot number 6 */)){
     {f_Text("The road is clear.");
     }
    }else{
     {f_Text("You flee.");
     }
    }
   }else{
     // Reached only when the question is declined. Winning or losing the fight shows a text and
     // does not lead to Reward.
     Reward(); /*  Call a Custom Script */
   }
}

/********** Placed Event 1 **********/

#undef EVENT_...
#undef POSITION_...
/********** Town **********/
#define POSITION_X       17
// The three position values and EVENT_OBJECT tie all scripts that follow to one map object, up to
// the next pair of #undef lines. A script moved across such a pair would belong to another object.
#define POSITION_Y       17
#define POSITION_L       0
// Map 1 has the same block at the same position with TOWN in place of 92, so number and name
// denote the same object type.
#define EVENT_OBJECT     92
/*** Standard Object Event ***/
#define EVENT_TYPE       OBJECT_STD_CAPTURED_EVENT
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    "Ford has fallen!"
/*********************************/
ScriptBody(){
   // Standard object events all use the function name ScriptBody, so what tells them apart is the
   // EVENT_TYPE and object defined above them. The order of the defines and the body therefore
   // matters.
   f_Lose(P_THIS_OWNER);
}

#define EVENT_NUMBER     0

// The host repeats the block's object type and stays in force over the army slots below. It is
// kept apart from EVENT_OBJECT because that one changes to HERO when a slot holds a hero with
// scripts.
#define EVENT_HOST       92

// The hero section comes between this slot and slot 1, which makes the hero the occupant of slot 0
// in the town's army.
#define EVENT_ARMY_SLOT  0

/********** Hero in Army or Prizon **********/
#define EVENT_OBJECT     HERO
/*** Standard Object Event ***/
#define EVENT_TYPE       OBJECT_STD_DEFEATED_EVENT
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
ScriptBody(){
   {f_Text("The lord has fallen.");
    // This call shares the braces with the text and stands after it, so the message is issued
    // before the owner is made to lose.
    f_Lose(P_THIS_OWNER);
   }
}

// Slots 1 to 6 are listed with no scripts under them; with slot 0 they make up the same seven
// slots that f_Fight takes.
#define EVENT_ARMY_SLOT  1

#define EVENT_ARMY_SLOT  2

#define EVENT_ARMY_SLOT  3

#define EVENT_ARMY_SLOT  4

#define EVENT_ARMY_SLOT  5

#define EVENT_ARMY_SLOT  6

#undef EVENT_...
#undef POSITION_...
/********** Army **********/
#define POSITION_X       13
#define POSITION_Y       19
#define POSITION_L       0
#define EVENT_OBJECT     ARMY
/*** Standard Object Event ***/
#define EVENT_TYPE       OBJECT_STD_ENCOUNTERED_EVENT
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
ScriptBody(){
   {f_Text("Soldiers of the crown.");
   }
}

// The number starts at 0 again for each kind of event, so it identifies a script only together
// with its EVENT_TYPE and its object.
#define EVENT_NUMBER     0
/*** Triggerable Object Event ***/
#define EVENT_TYPE       ARMY_TRIGGERED
// The digits match the block's position: 013 for X 13 and 019 for Y 19, padded to three places.
// The name is fixed text, so editing POSITION_X or POSITION_Y does not change it, and it has to
// agree with the function name below.
#define EVENT_NAME       "KRT_Auto_Event_013_019_0"
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
KRT_Auto_Event_013_019_0(){
   // Control passes to the map's Triggerable Event 0, so the army shares its reward logic with the
   // declined branch of Ambush. An edit to Reward changes both.
   Reward(); /*  Call a Custom Script */
}

#define EVENT_HOST       ARMY

#define EVENT_ARMY_SLOT  0

#define EVENT_ARMY_SLOT  1

#define EVENT_ARMY_SLOT  2

#define EVENT_ARMY_SLOT  3

#define EVENT_ARMY_SLOT  4

#define EVENT_ARMY_SLOT  5

// The hero section follows slot 6 here, so the captain and his scripts belong to the last slot,
// unlike the town's hero in slot 0.
#define EVENT_ARMY_SLOT  6

/********** Hero in Army or Prizon **********/
#define EVENT_OBJECT     HERO
/*** Standard Object Event ***/
#define EVENT_TYPE       OBJECT_STD_ENCOUNTERED_EVENT
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    "Who goes there?"
/*********************************/
ScriptBody(){
   {f_Text("The captain salutes you.");
   }
}
/*** Standard Object Event ***/
#define EVENT_TYPE       OBJECT_STD_VICTORIOUS_EVENT
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
ScriptBody(){
   // This variable links two scripts of the same hero: each victory raises it by one here, and
   // Captain_watch reads it to compare it with 3.
   captainWins=(captainWins) + (1);
}

#define EVENT_NUMBER     0

#define EVENT_NUMBER     0
/*** Timed Object Event ***/
#define EVENT_TYPE       ARMY_TIMED
#define EVENT_OBJECT     HERO
#define EVENT_NUMBER     0
#define EVENT_NAME       "Captain_drills"
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
// With first day 2 and period 7 the drills fall on days 2, 9, 16 and so on, five days ahead of
// each weekly tithe.
#define EVENT_FIRST_DAY  2
#define EVENT_PERIOD     7
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
Captain_drills(){
   f_NoOperation();
}

#define EVENT_NUMBER     0
/*** Continuous Object Event ***/
#define EVENT_TYPE       ARMY_CONTINUOUS
#define EVENT_NAME       "Captain_watch"
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
// This setting appears on the continuous events of objects and not on the map-level Winter_check.
// The captain's watch uses YES and the mine's uses NO.
#define EVENT_OWNER_TURN YES
/*********************************/
Captain_watch(){
   // Counts 0, 1 and 2 take the first branch. From the third victory on the test fails and the
   // script ends through the empty else branch.
   if((captainWins) < (3)){
    f_NoOperation();
   }else{
   }
}

#undef EVENT_...
#undef POSITION_...
/********** Seer **********/
#define POSITION_X       21
#define POSITION_Y       15
#define POSITION_L       0
#define EVENT_OBJECT     74

/*** Triggered Script ***/
#define EVENT_TYPE       OBJECT_STD_TRIGGERED_SCRIPT
ScriptBody(){
   {f_Text("The seer looks up.");
   }
}

/*** Quest Requirement ***/
#define EVENT_TYPE       OBJECT_STD_QUESTREQUEST_SCRIPT
// Unlike the scripts around it, this one is a condition: it returns whether the scroll is held and
// changes nothing. Rewards belong in the completion script that follows.
ScriptBody(){ return(f_HasArtifact(1,124,45 /*Scroll*/));}

/*** Completeon Script ***/
#define EVENT_TYPE       OBJECT_STD_COMPLETEON_SCRIPT
ScriptBody(){
   // The reward is 1000 gold and nothing else. The script itself makes no call that takes the
   // scroll away.
   f_GiveMaterial(P_THIS_OWNER, 1000,0,0,0,0,0,0); /* Gold, Wood, Ore, Crystal, Sulfur, Mercury, Gems */
}

#undef EVENT_...
#undef POSITION_...
/********** Quest **********/
#define POSITION_X       22
#define POSITION_Y       23
#define POSITION_L       0
#define EVENT_OBJECT     56

/*** Triggered Script ***/
#define EVENT_TYPE       OBJECT_STD_TRIGGERED_SCRIPT
ScriptBody(){
   {f_Text("The seer looks up.");
   }
}

/*** Quest Requirement ***/
#define EVENT_TYPE       OBJECT_STD_QUESTREQUEST_SCRIPT
ScriptBody(){ return(f_HasArtifact(1,124,45 /*Scroll*/));}

/*** Completeon Script ***/
#define EVENT_TYPE       OBJECT_STD_COMPLETEON_SCRIPT
ScriptBody(){
   f_GiveMaterial(P_THIS_OWNER, 1000,0,0,0,0,0,0); /* Gold, Wood, Ore, Crystal, Sulfur, Mercury, Gems */
}

#undef EVENT_...
#undef POSITION_...
/********** Gate **********/
#define POSITION_X       19
#define POSITION_Y       25
#define POSITION_L       0
#define EVENT_OBJECT     55

/*** Triggered Script ***/
#define EVENT_TYPE       OBJECT_STD_TRIGGERED_SCRIPT
ScriptBody(){
}

/*** Quest Requirement ***/
#define EVENT_TYPE       OBJECT_STD_QUESTREQUEST_SCRIPT
// The comparison is strict, so 99 is not enough and 100 is the smallest amount that meets the
// requirement.
ScriptBody(){ return((f_Materials(0,0)) > (99));}

#undef EVENT_...
#undef POSITION_...
/********** Mine **********/
#define POSITION_X       11
#define POSITION_Y       16
#define POSITION_L       0
#define EVENT_OBJECT     42

#define EVENT_NUMBER     0
/*** Continuous Object Event ***/
#define EVENT_TYPE       ARMY_CONTINUOUS
#define EVENT_NAME       "Mine_watch"
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_OWNER_TURN NO
/*********************************/
Mine_watch(){
   f_NoOperation();
}

// The host and its seven slots follow the mine's own event, so Mine_watch belongs to the mine and
// not to a hero in its army.
#define EVENT_HOST       42

#define EVENT_ARMY_SLOT  0

#define EVENT_ARMY_SLOT  1

#define EVENT_ARMY_SLOT  2

#define EVENT_ARMY_SLOT  3

#define EVENT_ARMY_SLOT  4

#define EVENT_ARMY_SLOT  5

#define EVENT_ARMY_SLOT  6

#undef EVENT_...
#undef POSITION_...
/********** Dwelling **********/
#define POSITION_X       15
#define POSITION_Y       21
#define POSITION_L       0
#define EVENT_OBJECT     19

#define EVENT_NUMBER     0
/*** Triggerable Object Event ***/
#define EVENT_TYPE       ARMY_TRIGGERED
#define EVENT_NAME       "KRT_Auto_Event_015_021_0"
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
KRT_Auto_Event_015_021_0(){
   {f_Text("Recruits gather.");
   }
}

#undef EVENT_...
#undef POSITION_...
/********** Event **********/
#define POSITION_X       20
#define POSITION_Y       22
#define POSITION_L       0
#define EVENT_OBJECT     23
#define EVENT_TYPE       PLACEDEVENT_ACTION
// The placed event is named twice, here and inside EventAction, and the two names agree. The block
// supplies the position that the Ambush definition itself does not have.
Ambush(); /* Placed Event */
EventAction(){ /* Call a Placed Event */
    Ambush();
}

#undef EVENT_...
#undef POSITION_...
/********** Pandora Box **********/
#define POSITION_X       12
#define POSITION_Y       24
#define POSITION_L       0
#define EVENT_OBJECT     50
#define EVENT_TYPE       PLACEDEVENT_ACTION
Ford_sign(); /* Placed Event */
EventAction(){ /* Call a Placed Event */
    Ford_sign();
}

#undef EVENT_...
#undef POSITION_...
/********** Bomb **********/
#define POSITION_X       26
#define POSITION_Y       16
#define POSITION_L       0
#define EVENT_OBJECT     21
#define EVENT_TYPE       BOMB_PLACEHOLDER
// Written like a variable declaration, this line names the placed event tied to the bomb. Ambush
// is thus attached to two objects, the Event at 20, 22 and this one at 26, 16, and an edit to its
// script affects both.
BOMB Ambush; /* Pseudo variable */

#undef EVENT_...
#undef POSITION_...
/********** Prison **********/
#define POSITION_X       13
#define POSITION_Y       13
#define POSITION_L       0
#define EVENT_OBJECT     54
#define EVENT_HOST       54

#undef EVENT_...
#undef POSITION_...
/********** Army Stack **********/
#define POSITION_X       17
#define POSITION_Y       27
#define POSITION_L       0
#define EVENT_OBJECT     63
/*** Standard Object Event ***/
#define EVENT_TYPE       OBJECT_STD_DEFEATED_EVENT
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
ScriptBody(){
   {f_Text("The beast is slain.");
   }
}
/* Map1 */
#define MAP_NUMBER 1

/********** Timed Event 0 **********/
#define EVENT_TYPE       MAP_TIMED
// From here on the scripts, names, amounts and positions repeat those of map 0. What differs is
// that object types given there as numbers are written as names here. A change meant for both maps
// has to be made in both sections.
#define EVENT_NUMBER     0
#define EVENT_NAME       "Weekly_tithe"
#define EVENT_WHOM       B_RED
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_FIRST_DAY  7
#define EVENT_PERIOD     7
#define EVENT_GOLD       250
#define EVENT_WOOD       2
#define EVENT_ORE        2
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    "The villages pay their tithe."
/*********************************/
Weekly_tithe(){
   f_GiveMaterial(P_THIS_OWNER, 250,2,2,0,0,0,0); /* Gold, Wood, Ore, Crystal, Sulfur, Mercury, Gems */
}

/********** Triggerable Event 0 **********/
#define EVENT_TYPE       MAP_TRIGGERED
#define EVENT_NUMBER     0
#define EVENT_NAME       "Reward"
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    "A chest!"
/*********************************/
Reward(){
   // This map has its own definition of Reward, with the same two branches as in map 0, so the two
   // can be edited apart from each other.
   if(f_IsHuman(0)){
    {f_Text("The chest holds a relic.");
     f_GiveArtifact(FIRST_HERO_IN_THIS_ARMY,2,124,/*s*/45,7);
     f_GiveMaterial(P_THIS_OWNER, 500,5,5,0,0,0,1); /* Gold, Wood, Ore, Crystal, Sulfur, Mercury, Gems */
    }
   }else{
     f_GiveCreature(FIRST_HERO_IN_THIS_ARMY,CRUSADER,10);
   }
}

/********** Continuous Event 0 **********/
#define EVENT_TYPE       MAP_CONTINUOUS
#define EVENT_NUMBER     0
#define EVENT_NAME       "Winter_check"
/*********************************/
Winter_check(){
   if((f_CurMonth()) >= (3)){
    f_Win(P_THIS_OWNER);
   }else{
    winterOver=FALSE;
   }
}

/********** Placed Event 0 **********/
#define EVENT_TYPE       MAP_PLACED
#define EVENT_NUMBER     0
#define EVENT_NAME       "Ambush"
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN
#define EVENT_HUMANAI    HUMAN
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
Ambush(){
   if(f_Ask("Bandits block the road. Fight them?")){
    // The call is part of the if condition and closes only after slot 6. Its result chooses the
    // text, so all seven slots have to be complete before the closing brackets.
    if(f_Fight(FIRST_HERO_IN_THIS_ARMY
    ,SPRITE,20,0  /* army slot number 0 */
    ,-1  /* army slot number 1 */
    ,THUNDERBIRD,3,2,166,2  /* army slot number 2 */
    ,-1  /* army slot number 3 */
    ,-1  /* army slot number 4 */
    ,-1  /* army slot number 5 */
    ,-1  /* army slot number 6 */)){
     {f_Text("The road is clear.");
     }
    }else{
     {f_Text("You flee.");
     }
    }
   }else{
     Reward(); /*  Call a Custom Script */
   }
}

/********** Placed Event 1 **********/

#undef EVENT_...
#undef POSITION_...
/********** Town **********/
#define POSITION_X       17
#define POSITION_Y       17
#define POSITION_L       0
// The name form of the type that map 0 writes as 92. EVENT_HOST further down uses the same name
// and has to be changed along with it.
#define EVENT_OBJECT     TOWN
/*** Standard Object Event ***/
#define EVENT_TYPE       OBJECT_STD_CAPTURED_EVENT
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
// This text belongs to the header, while the loss is caused by the script body. Clearing the
// message would leave the call to f_Lose in place.
#define EVENT_MESSAGE    "Ford has fallen!"
/*********************************/
ScriptBody(){
   f_Lose(P_THIS_OWNER);
}

#define EVENT_NUMBER     0

#define EVENT_HOST       TOWN

#define EVENT_ARMY_SLOT  0

/********** Hero in Army or Prizon **********/
#define EVENT_OBJECT     HERO
/*** Standard Object Event ***/
#define EVENT_TYPE       OBJECT_STD_DEFEATED_EVENT
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
ScriptBody(){
   {f_Text("The lord has fallen.");
    f_Lose(P_THIS_OWNER);
   }
}

#define EVENT_ARMY_SLOT  1

#define EVENT_ARMY_SLOT  2

#define EVENT_ARMY_SLOT  3

#define EVENT_ARMY_SLOT  4

#define EVENT_ARMY_SLOT  5

#define EVENT_ARMY_SLOT  6

#undef EVENT_...
#undef POSITION_...
/********** Army **********/
#define POSITION_X       13
#define POSITION_Y       19
#define POSITION_L       0
// ARMY and HERO are written as names in both maps, so these lines look the same there and here.
#define EVENT_OBJECT     ARMY
/*** Standard Object Event ***/
#define EVENT_TYPE       OBJECT_STD_ENCOUNTERED_EVENT
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
ScriptBody(){
   {f_Text("Soldiers of the crown.");
   }
}

#define EVENT_NUMBER     0
/*** Triggerable Object Event ***/
#define EVENT_TYPE       ARMY_TRIGGERED
// The same name occurs in map 0 because it is built from the position and carries no map number.
// It is unique within a map section, not across the whole source.
#define EVENT_NAME       "KRT_Auto_Event_013_019_0"
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
KRT_Auto_Event_013_019_0(){
   Reward(); /*  Call a Custom Script */
}

#define EVENT_HOST       ARMY

#define EVENT_ARMY_SLOT  0

#define EVENT_ARMY_SLOT  1

#define EVENT_ARMY_SLOT  2

#define EVENT_ARMY_SLOT  3

#define EVENT_ARMY_SLOT  4

#define EVENT_ARMY_SLOT  5

#define EVENT_ARMY_SLOT  6

/********** Hero in Army or Prizon **********/
#define EVENT_OBJECT     HERO
/*** Standard Object Event ***/
#define EVENT_TYPE       OBJECT_STD_ENCOUNTERED_EVENT
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
// Two texts are involved in this encounter: this one from the header and the captain's salute from
// the script. They are edited in different places.
#define EVENT_MESSAGE    "Who goes there?"
/*********************************/
ScriptBody(){
   {f_Text("The captain salutes you.");
   }
}
/*** Standard Object Event ***/
#define EVENT_TYPE       OBJECT_STD_VICTORIOUS_EVENT
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
ScriptBody(){
   // An example of the count: starting from 2, this victory makes it 3, and the next run of
   // Captain_watch no longer takes its first branch.
   captainWins=(captainWins) + (1);
}

#define EVENT_NUMBER     0

#define EVENT_NUMBER     0
/*** Timed Object Event ***/
#define EVENT_TYPE       ARMY_TIMED
// The timed event names its object again, although HERO is already in force from the start of the
// hero section. The two values have to agree.
#define EVENT_OBJECT     HERO
#define EVENT_NUMBER     0
#define EVENT_NAME       "Captain_drills"
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_FIRST_DAY  2
#define EVENT_PERIOD     7
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
Captain_drills(){
   f_NoOperation();
}

#define EVENT_NUMBER     0
/*** Continuous Object Event ***/
#define EVENT_TYPE       ARMY_CONTINUOUS
#define EVENT_NAME       "Captain_watch"
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
// This line replaces the day and period lines of a timed event: a continuous event has no calendar
// in its header.
#define EVENT_OWNER_TURN YES
/*********************************/
Captain_watch(){
   if((captainWins) < (3)){
    f_NoOperation();
   }else{
   }
}

#undef EVENT_...
#undef POSITION_...
/********** Seer **********/
#define POSITION_X       21
#define POSITION_Y       15
#define POSITION_L       0
#define EVENT_OBJECT     SEER

/*** Triggered Script ***/
#define EVENT_TYPE       OBJECT_STD_TRIGGERED_SCRIPT
ScriptBody(){
   {f_Text("The seer looks up.");
   }
}

/*** Quest Requirement ***/
#define EVENT_TYPE       OBJECT_STD_QUESTREQUEST_SCRIPT
// The requirement uses the pair 124 and 45 that Reward hands out in this map, so a player who
// opens the chest as a human can obtain what the seer asks for.
ScriptBody(){ return(f_HasArtifact(1,124,45 /*Scroll*/));}

/*** Completeon Script ***/
#define EVENT_TYPE       OBJECT_STD_COMPLETEON_SCRIPT
ScriptBody(){
   f_GiveMaterial(P_THIS_OWNER, 1000,0,0,0,0,0,0); /* Gold, Wood, Ore, Crystal, Sulfur, Mercury, Gems */
}

#undef EVENT_...
#undef POSITION_...
/********** Quest **********/
#define POSITION_X       22
#define POSITION_Y       23
#define POSITION_L       0
// The Quest block holds the same three scripts as the Seer, with the same text, requirement and
// reward. They are separate copies, so changing one leaves the other as it is.
#define EVENT_OBJECT     QUEST

/*** Triggered Script ***/
#define EVENT_TYPE       OBJECT_STD_TRIGGERED_SCRIPT
ScriptBody(){
   {f_Text("The seer looks up.");
   }
}

/*** Quest Requirement ***/
#define EVENT_TYPE       OBJECT_STD_QUESTREQUEST_SCRIPT
ScriptBody(){ return(f_HasArtifact(1,124,45 /*Scroll*/));}

/*** Completeon Script ***/
#define EVENT_TYPE       OBJECT_STD_COMPLETEON_SCRIPT
ScriptBody(){
   f_GiveMaterial(P_THIS_OWNER, 1000,0,0,0,0,0,0); /* Gold, Wood, Ore, Crystal, Sulfur, Mercury, Gems */
}

#undef EVENT_...
#undef POSITION_...
/********** Gate **********/
#define POSITION_X       19
#define POSITION_Y       25
#define POSITION_L       0
#define EVENT_OBJECT     GATE

/*** Triggered Script ***/
#define EVENT_TYPE       OBJECT_STD_TRIGGERED_SCRIPT
// The gate's triggered script is empty but still has its own type line and body. Unlike the Seer
// and Quest blocks, this one has no completion script, so meeting the requirement gives nothing by
// script.
ScriptBody(){
}

/*** Quest Requirement ***/
#define EVENT_TYPE       OBJECT_STD_QUESTREQUEST_SCRIPT
ScriptBody(){ return((f_Materials(0,0)) > (99));}

#undef EVENT_...
#undef POSITION_...
/********** Mine **********/
#define POSITION_X       11
#define POSITION_Y       16
#define POSITION_L       0
#define EVENT_OBJECT     MINE

#define EVENT_NUMBER     0
/*** Continuous Object Event ***/
#define EVENT_TYPE       ARMY_CONTINUOUS
#define EVENT_NAME       "Mine_watch"
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
// With NO here and YES for Captain_watch, the two continuous events differ in whether they are
// bound to the owner's turn.
#define EVENT_OWNER_TURN NO
/*********************************/
Mine_watch(){
   f_NoOperation();
}

#define EVENT_HOST       MINE

#define EVENT_ARMY_SLOT  0

#define EVENT_ARMY_SLOT  1

#define EVENT_ARMY_SLOT  2

#define EVENT_ARMY_SLOT  3

#define EVENT_ARMY_SLOT  4

#define EVENT_ARMY_SLOT  5

#define EVENT_ARMY_SLOT  6

#undef EVENT_...
#undef POSITION_...
/********** Dwelling **********/
#define POSITION_X       15
#define POSITION_Y       21
#define POSITION_L       0
#define EVENT_OBJECT     DWELLING

#define EVENT_NUMBER     0
/*** Triggerable Object Event ***/
#define EVENT_TYPE       ARMY_TRIGGERED
// Built from X 15 and Y 21 in the same way as the army's automatic name, and again repeated as the
// function name below.
#define EVENT_NAME       "KRT_Auto_Event_015_021_0"
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
#define EVENT_MESSAGE    ""
/*********************************/
KRT_Auto_Event_015_021_0(){
   {f_Text("Recruits gather.");
   }
}

#undef EVENT_...
#undef POSITION_...
/********** Event **********/
#define POSITION_X       20
#define POSITION_Y       22
#define POSITION_L       0
#define EVENT_OBJECT     PLACEDEVENT
#define EVENT_TYPE       PLACEDEVENT_ACTION
Ambush(); /* Placed Event */
EventAction(){ /* Call a Placed Event */
    // This is the step that runs the placed event, so a triggered Event object goes through
    // EventAction into Ambush and from there, if the fight is declined, into Reward.
    Ambush();
}

#undef EVENT_...
#undef POSITION_...
/********** Pandora Box **********/
#define POSITION_X       12
#define POSITION_Y       24
#define POSITION_L       0
#define EVENT_OBJECT     PANDORA
#define EVENT_TYPE       PLACEDEVENT_ACTION
Ford_sign(); /* Placed Event */
EventAction(){ /* Call a Placed Event */
    Ford_sign();
}

#undef EVENT_...
#undef POSITION_...
/********** Bomb **********/
#define POSITION_X       26
#define POSITION_Y       16
#define POSITION_L       0
#define EVENT_OBJECT     BOMBA
#define EVENT_TYPE       BOMB_PLACEHOLDER
BOMB Ambush; /* Pseudo variable */

#undef EVENT_...
#undef POSITION_...
/********** Prison **********/
#define POSITION_X       13
#define POSITION_Y       13
#define POSITION_L       0
#define EVENT_OBJECT     PRIZON
// The prison has a host line but no slots and no scripts, so the block records just its position
// and type.
#define EVENT_HOST       PRIZON

#undef EVENT_...
#undef POSITION_...
/********** Army Stack **********/
#define POSITION_X       17
#define POSITION_Y       27
#define POSITION_L       0
#define EVENT_OBJECT     RANDOM_STACK_2
/*** Standard Object Event ***/
#define EVENT_TYPE       OBJECT_STD_DEFEATED_EVENT
#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL
#define EVENT_HUMANAI    HUMAN + AI
#define EVENT_GOLD       0
#define EVENT_WOOD       0
#define EVENT_ORE        0
#define EVENT_CRYSTAL    0
#define EVENT_SULFUR     0
#define EVENT_MERCURY    0
#define EVENT_GEMS       0
// The message is empty, so the text shown on defeat comes from the f_Text call in the body alone.
#define EVENT_MESSAGE    ""
/*********************************/
ScriptBody(){
   {f_Text("The beast is slain.");
   }
}
