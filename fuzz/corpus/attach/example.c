#define MAP_NUMBER 0
#define EVENT_TYPE 1
#define EVENT_NUMBER 0
#define EVENT_NAME "Weekly_tithe"
int gold; bool winterOver;
Reward(amount);
Weekly_tithe(){
   f_GiveMaterial(0, 250,2,2,0,0,0,0); /* Gold, Wood, Ore, Crystal, Sulfur, Mercury, Gems */
   if(f_Ask("Fight them?")){
    if(f_Fight(1
    ,55,20,0  /* army slot number 0 */
    ,-1,-1,-1,-1,-1,-1)){
     {f_Text("The road is clear.");
      gold = (gold) + (f_Materials(1,6));
     }
    }else{
     winterOver=f_False();
    }
   }else{
     Reward(5); /*  Call a Custom Script */
   }
}
#undef EVENT_...
ScriptBody(){ return(f_HasArtifact(1,124,45 /*Scroll*/));}
