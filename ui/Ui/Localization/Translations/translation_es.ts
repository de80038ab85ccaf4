<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Strings</name>
    <message>
        <location filename="../Strings.qml" line="24"/>
        <source>Velmora Personalization App</source>
        <extracomment>Title of the main window</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="26"/>
        <source>Contact</source>
        <extracomment>Button that opens the support page</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="28"/>
        <source>Copyright © Velmora Labs. All rights reserved.</source>
        <extracomment>Copyright line of the About page</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="30"/>
        <source>Website</source>
        <extracomment>Label before the web site&apos;s address</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="37"/>
        <source>Privacy Policy</source>
        <extracomment>Link to the privacy policy</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="40"/>
        <source>GDPR Compliance</source>
        <extracomment>Link to the GDPR page</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="45"/>
        <location filename="../Strings.qml" line="46"/>
        <source>Ferrando</source>
        <extracomment>Product names, indexed by device model</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="47"/>
        <source>Drevano VESKER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="48"/>
        <source>Drevano Tarnel 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="49"/>
        <source>Drevano Kelvo3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="50"/>
        <source>Drevano Lyrane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="51"/>
        <source>Drevano Kelvo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="52"/>
        <source>Drevano Solvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="53"/>
        <source>Drevano Zippel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="54"/>
        <source>Skelvano Kelvo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="55"/>
        <location filename="../Strings.qml" line="56"/>
        <source>Velmora Mouse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="57"/>
        <location filename="../Strings.qml" line="788"/>
        <source>Keyboard</source>
        <extracomment>Action kind</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="58"/>
        <source>Dongle-A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="59"/>
        <source>Dongle-C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="60"/>
        <source>Halvern Mid-Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="61"/>
        <source>Halvern Full-Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="62"/>
        <source>Velmora Touch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="66"/>
        <location filename="../Strings.qml" line="73"/>
        <source>Motion</source>
        <extracomment>Names of the main window&apos;s tabs
----------
Title of the motion tab</extracomment>
        <translation>Movimiento</translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="67"/>
        <location filename="../Strings.qml" line="969"/>
        <source>Buttons &amp; Wheel</source>
        <extracomment>Title of the buttons tab</extracomment>
        <translation>Botones y rueda</translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="68"/>
        <source>Application specific</source>
        <translation>Específico de la aplicación</translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="69"/>
        <source>Set up</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="70"/>
        <location filename="../Strings.qml" line="943"/>
        <source>About &amp; Support</source>
        <extracomment>Title of the About page</extracomment>
        <translation>Acerca de y soporte</translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="75"/>
        <source>Sensitivity &amp; Acceleration</source>
        <extracomment>Title of the pointer speed settings</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="77"/>
        <source>Adjust how fast the pointer moves and how much it speeds up with quick movements.</source>
        <extracomment>Description of the pointer speed settings</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="79"/>
        <source>Cursor Sensitivity</source>
        <extracomment>Slider label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="81"/>
        <source>Cursor Acceleration</source>
        <extracomment>Slider label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="85"/>
        <source>Click a button to choose its action in all applications.</source>
        <extracomment>Description of the buttons tab of the touchpad</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="83"/>
        <source>Click a button to choose its action in all applications. Keep a primary click on one of the buttons.</source>
        <extracomment>Description of the buttons tab of a mouse, with the warning that one button must keep a primary click</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="87"/>
        <source>Click a key to choose its action in all applications.</source>
        <extracomment>Description of the keys tab</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="89"/>
        <source>Give the buttons other actions while a chosen application is in front.</source>
        <extracomment>Description of the application specific tab</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="91"/>
        <source>Give the keys other actions while a chosen application is in front.</source>
        <extracomment>Description of the application specific tab for keyboards</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="93"/>
        <source>Device Settings</source>
        <extracomment>Title of the device settings</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="95"/>
        <source>AI Key</source>
        <extracomment>Title of the AI key&apos;s setting</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="97"/>
        <source>The AI key opens the assistant chosen in the system settings.</source>
        <extracomment>Explanation of the AI key&apos;s setting</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="99"/>
        <source>Change AI Assistant</source>
        <extracomment>Button that opens the system&apos;s assistant settings</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="101"/>
        <source>Touchpad Settings</source>
        <extracomment>Title of the touchpad settings</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="103"/>
        <source>Tapping, gestures and scrolling of the touchpad are set in the system&apos;s touchpad settings.</source>
        <extracomment>Explanation of the touchpad settings</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="105"/>
        <location filename="../Strings.qml" line="243"/>
        <location filename="../Strings.qml" line="309"/>
        <source>Default</source>
        <extracomment>A key&apos;s built-in action</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="107"/>
        <source>I understand!</source>
        <extracomment>Button that closes a warning</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="110"/>
        <location filename="../Strings.qml" line="142"/>
        <location filename="../Strings.qml" line="170"/>
        <location filename="../Strings.qml" line="241"/>
        <location filename="../Strings.qml" line="307"/>
        <location filename="../Strings.qml" line="935"/>
        <source>Disabled</source>
        <extracomment>Action names of mouse buttons, custom actions included
----------
Actions of a mouse button
----------
Actions of a touchpad button
----------
Actions of a keyboard key
----------
Actions of a keyboard key, custom actions included
----------
Actions of the scroll wheel</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="112"/>
        <location filename="../Strings.qml" line="144"/>
        <location filename="../Strings.qml" line="172"/>
        <location filename="../Strings.qml" line="382"/>
        <location filename="../Strings.qml" line="407"/>
        <location filename="../Strings.qml" line="436"/>
        <location filename="../Strings.qml" line="504"/>
        <source>Primary Click (left click)</source>
        <extracomment>Actions of a macro step on a mouse
----------
Actions of a macro step on a mouse, custom actions included
----------
Actions of a macro step on the touchpad
----------
Actions of a macro step on the touchpad, custom actions included</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="113"/>
        <location filename="../Strings.qml" line="145"/>
        <location filename="../Strings.qml" line="173"/>
        <location filename="../Strings.qml" line="383"/>
        <location filename="../Strings.qml" line="408"/>
        <location filename="../Strings.qml" line="437"/>
        <location filename="../Strings.qml" line="505"/>
        <source>Secondary Click (right click)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="114"/>
        <location filename="../Strings.qml" line="146"/>
        <location filename="../Strings.qml" line="174"/>
        <location filename="../Strings.qml" line="372"/>
        <location filename="../Strings.qml" line="384"/>
        <location filename="../Strings.qml" line="409"/>
        <location filename="../Strings.qml" line="438"/>
        <location filename="../Strings.qml" line="506"/>
        <location filename="../Strings.qml" line="695"/>
        <source>Middle Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="115"/>
        <location filename="../Strings.qml" line="147"/>
        <location filename="../Strings.qml" line="175"/>
        <location filename="../Strings.qml" line="385"/>
        <location filename="../Strings.qml" line="410"/>
        <location filename="../Strings.qml" line="439"/>
        <location filename="../Strings.qml" line="507"/>
        <source>Fourth Click (Back)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="116"/>
        <location filename="../Strings.qml" line="148"/>
        <location filename="../Strings.qml" line="176"/>
        <location filename="../Strings.qml" line="386"/>
        <location filename="../Strings.qml" line="411"/>
        <location filename="../Strings.qml" line="440"/>
        <location filename="../Strings.qml" line="508"/>
        <source>Fifth Click (Forward)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="117"/>
        <location filename="../Strings.qml" line="149"/>
        <location filename="../Strings.qml" line="177"/>
        <location filename="../Strings.qml" line="387"/>
        <location filename="../Strings.qml" line="412"/>
        <location filename="../Strings.qml" line="441"/>
        <location filename="../Strings.qml" line="509"/>
        <source>Double Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="118"/>
        <location filename="../Strings.qml" line="150"/>
        <location filename="../Strings.qml" line="178"/>
        <location filename="../Strings.qml" line="388"/>
        <location filename="../Strings.qml" line="413"/>
        <location filename="../Strings.qml" line="442"/>
        <location filename="../Strings.qml" line="510"/>
        <source>Click Lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="119"/>
        <location filename="../Strings.qml" line="151"/>
        <location filename="../Strings.qml" line="179"/>
        <location filename="../Strings.qml" line="389"/>
        <location filename="../Strings.qml" line="414"/>
        <location filename="../Strings.qml" line="443"/>
        <location filename="../Strings.qml" line="511"/>
        <source>Shift Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="120"/>
        <location filename="../Strings.qml" line="152"/>
        <location filename="../Strings.qml" line="180"/>
        <location filename="../Strings.qml" line="390"/>
        <location filename="../Strings.qml" line="415"/>
        <location filename="../Strings.qml" line="444"/>
        <location filename="../Strings.qml" line="512"/>
        <source>Control Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="121"/>
        <location filename="../Strings.qml" line="153"/>
        <location filename="../Strings.qml" line="181"/>
        <location filename="../Strings.qml" line="391"/>
        <location filename="../Strings.qml" line="416"/>
        <location filename="../Strings.qml" line="445"/>
        <location filename="../Strings.qml" line="513"/>
        <source>Alt Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="123"/>
        <location filename="../Strings.qml" line="155"/>
        <location filename="../Strings.qml" line="183"/>
        <location filename="../Strings.qml" line="245"/>
        <location filename="../Strings.qml" line="311"/>
        <location filename="../Strings.qml" line="393"/>
        <location filename="../Strings.qml" line="418"/>
        <location filename="../Strings.qml" line="447"/>
        <location filename="../Strings.qml" line="515"/>
        <location filename="../Strings.qml" line="576"/>
        <location filename="../Strings.qml" line="636"/>
        <source>Copy</source>
        <extracomment>Actions of a macro step on a keyboard
----------
Actions of a macro step on a keyboard, custom actions included</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="124"/>
        <location filename="../Strings.qml" line="156"/>
        <location filename="../Strings.qml" line="184"/>
        <location filename="../Strings.qml" line="246"/>
        <location filename="../Strings.qml" line="312"/>
        <location filename="../Strings.qml" line="394"/>
        <location filename="../Strings.qml" line="419"/>
        <location filename="../Strings.qml" line="448"/>
        <location filename="../Strings.qml" line="516"/>
        <location filename="../Strings.qml" line="577"/>
        <location filename="../Strings.qml" line="637"/>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="125"/>
        <location filename="../Strings.qml" line="157"/>
        <location filename="../Strings.qml" line="186"/>
        <location filename="../Strings.qml" line="248"/>
        <location filename="../Strings.qml" line="314"/>
        <location filename="../Strings.qml" line="395"/>
        <location filename="../Strings.qml" line="420"/>
        <location filename="../Strings.qml" line="450"/>
        <location filename="../Strings.qml" line="518"/>
        <location filename="../Strings.qml" line="579"/>
        <location filename="../Strings.qml" line="639"/>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="127"/>
        <location filename="../Strings.qml" line="159"/>
        <location filename="../Strings.qml" line="210"/>
        <location filename="../Strings.qml" line="267"/>
        <location filename="../Strings.qml" line="333"/>
        <location filename="../Strings.qml" line="397"/>
        <location filename="../Strings.qml" line="422"/>
        <location filename="../Strings.qml" line="474"/>
        <location filename="../Strings.qml" line="542"/>
        <location filename="../Strings.qml" line="597"/>
        <location filename="../Strings.qml" line="657"/>
        <location filename="../Strings.qml" line="707"/>
        <location filename="../Strings.qml" line="728"/>
        <location filename="../Strings.qml" line="915"/>
        <source>Volume Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="128"/>
        <location filename="../Strings.qml" line="160"/>
        <location filename="../Strings.qml" line="211"/>
        <location filename="../Strings.qml" line="268"/>
        <location filename="../Strings.qml" line="334"/>
        <location filename="../Strings.qml" line="398"/>
        <location filename="../Strings.qml" line="423"/>
        <location filename="../Strings.qml" line="475"/>
        <location filename="../Strings.qml" line="543"/>
        <location filename="../Strings.qml" line="598"/>
        <location filename="../Strings.qml" line="658"/>
        <location filename="../Strings.qml" line="706"/>
        <location filename="../Strings.qml" line="727"/>
        <location filename="../Strings.qml" line="916"/>
        <source>Volume Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="129"/>
        <location filename="../Strings.qml" line="161"/>
        <location filename="../Strings.qml" line="399"/>
        <location filename="../Strings.qml" line="424"/>
        <location filename="../Strings.qml" line="917"/>
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="130"/>
        <location filename="../Strings.qml" line="162"/>
        <location filename="../Strings.qml" line="400"/>
        <location filename="../Strings.qml" line="425"/>
        <source>Pan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="131"/>
        <location filename="../Strings.qml" line="163"/>
        <location filename="../Strings.qml" line="205"/>
        <location filename="../Strings.qml" line="261"/>
        <location filename="../Strings.qml" line="327"/>
        <location filename="../Strings.qml" line="401"/>
        <location filename="../Strings.qml" line="426"/>
        <location filename="../Strings.qml" line="469"/>
        <location filename="../Strings.qml" line="537"/>
        <location filename="../Strings.qml" line="591"/>
        <location filename="../Strings.qml" line="651"/>
        <location filename="../Strings.qml" line="715"/>
        <source>Show Desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="133"/>
        <location filename="../Strings.qml" line="165"/>
        <location filename="../Strings.qml" line="236"/>
        <location filename="../Strings.qml" line="302"/>
        <location filename="../Strings.qml" line="368"/>
        <source>Run Macro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="134"/>
        <location filename="../Strings.qml" line="166"/>
        <location filename="../Strings.qml" line="237"/>
        <location filename="../Strings.qml" line="303"/>
        <location filename="../Strings.qml" line="369"/>
        <location filename="../Strings.qml" line="403"/>
        <location filename="../Strings.qml" line="428"/>
        <location filename="../Strings.qml" line="500"/>
        <location filename="../Strings.qml" line="568"/>
        <location filename="../Strings.qml" line="632"/>
        <location filename="../Strings.qml" line="692"/>
        <source>Custom action...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="135"/>
        <location filename="../Strings.qml" line="375"/>
        <location filename="../Strings.qml" line="429"/>
        <location filename="../Strings.qml" line="569"/>
        <location filename="../Strings.qml" line="698"/>
        <source>Scroll Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="136"/>
        <location filename="../Strings.qml" line="376"/>
        <location filename="../Strings.qml" line="430"/>
        <location filename="../Strings.qml" line="570"/>
        <location filename="../Strings.qml" line="699"/>
        <source>Scroll Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="137"/>
        <location filename="../Strings.qml" line="377"/>
        <location filename="../Strings.qml" line="431"/>
        <location filename="../Strings.qml" line="571"/>
        <location filename="../Strings.qml" line="700"/>
        <source>Press Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="138"/>
        <source>Run program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="185"/>
        <location filename="../Strings.qml" line="247"/>
        <location filename="../Strings.qml" line="313"/>
        <location filename="../Strings.qml" line="449"/>
        <location filename="../Strings.qml" line="517"/>
        <location filename="../Strings.qml" line="578"/>
        <location filename="../Strings.qml" line="638"/>
        <source>Paste Without Formatting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="187"/>
        <location filename="../Strings.qml" line="249"/>
        <location filename="../Strings.qml" line="315"/>
        <location filename="../Strings.qml" line="451"/>
        <location filename="../Strings.qml" line="519"/>
        <location filename="../Strings.qml" line="580"/>
        <location filename="../Strings.qml" line="640"/>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="188"/>
        <location filename="../Strings.qml" line="250"/>
        <location filename="../Strings.qml" line="316"/>
        <location filename="../Strings.qml" line="452"/>
        <location filename="../Strings.qml" line="520"/>
        <location filename="../Strings.qml" line="581"/>
        <location filename="../Strings.qml" line="641"/>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="189"/>
        <location filename="../Strings.qml" line="251"/>
        <location filename="../Strings.qml" line="317"/>
        <location filename="../Strings.qml" line="453"/>
        <location filename="../Strings.qml" line="521"/>
        <location filename="../Strings.qml" line="582"/>
        <location filename="../Strings.qml" line="642"/>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="190"/>
        <location filename="../Strings.qml" line="252"/>
        <location filename="../Strings.qml" line="318"/>
        <location filename="../Strings.qml" line="454"/>
        <location filename="../Strings.qml" line="522"/>
        <location filename="../Strings.qml" line="583"/>
        <location filename="../Strings.qml" line="643"/>
        <location filename="../Strings.qml" line="1047"/>
        <source>Save</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="191"/>
        <location filename="../Strings.qml" line="253"/>
        <location filename="../Strings.qml" line="319"/>
        <location filename="../Strings.qml" line="455"/>
        <location filename="../Strings.qml" line="523"/>
        <location filename="../Strings.qml" line="584"/>
        <location filename="../Strings.qml" line="644"/>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="192"/>
        <location filename="../Strings.qml" line="254"/>
        <location filename="../Strings.qml" line="320"/>
        <location filename="../Strings.qml" line="456"/>
        <location filename="../Strings.qml" line="524"/>
        <location filename="../Strings.qml" line="585"/>
        <location filename="../Strings.qml" line="645"/>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="193"/>
        <location filename="../Strings.qml" line="255"/>
        <location filename="../Strings.qml" line="321"/>
        <location filename="../Strings.qml" line="457"/>
        <location filename="../Strings.qml" line="525"/>
        <location filename="../Strings.qml" line="586"/>
        <location filename="../Strings.qml" line="646"/>
        <source>Find Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="194"/>
        <location filename="../Strings.qml" line="256"/>
        <location filename="../Strings.qml" line="322"/>
        <location filename="../Strings.qml" line="458"/>
        <location filename="../Strings.qml" line="526"/>
        <location filename="../Strings.qml" line="587"/>
        <location filename="../Strings.qml" line="647"/>
        <source>Find And Replace Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="196"/>
        <location filename="../Strings.qml" line="257"/>
        <location filename="../Strings.qml" line="323"/>
        <location filename="../Strings.qml" line="460"/>
        <location filename="../Strings.qml" line="528"/>
        <location filename="../Strings.qml" line="588"/>
        <location filename="../Strings.qml" line="648"/>
        <location filename="../Strings.qml" line="778"/>
        <location filename="../Strings.qml" line="887"/>
        <source>Back</source>
        <extracomment>Mouse button
----------
Browser key names</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="197"/>
        <location filename="../Strings.qml" line="258"/>
        <location filename="../Strings.qml" line="324"/>
        <location filename="../Strings.qml" line="461"/>
        <location filename="../Strings.qml" line="529"/>
        <location filename="../Strings.qml" line="589"/>
        <location filename="../Strings.qml" line="649"/>
        <location filename="../Strings.qml" line="780"/>
        <location filename="../Strings.qml" line="888"/>
        <source>Forward</source>
        <extracomment>Mouse button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="198"/>
        <location filename="../Strings.qml" line="462"/>
        <location filename="../Strings.qml" line="530"/>
        <location filename="../Strings.qml" line="859"/>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="199"/>
        <location filename="../Strings.qml" line="463"/>
        <location filename="../Strings.qml" line="531"/>
        <location filename="../Strings.qml" line="860"/>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="200"/>
        <location filename="../Strings.qml" line="464"/>
        <location filename="../Strings.qml" line="532"/>
        <location filename="../Strings.qml" line="857"/>
        <source>Page Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="201"/>
        <location filename="../Strings.qml" line="465"/>
        <location filename="../Strings.qml" line="533"/>
        <location filename="../Strings.qml" line="858"/>
        <source>Page Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="202"/>
        <location filename="../Strings.qml" line="466"/>
        <location filename="../Strings.qml" line="534"/>
        <location filename="../Strings.qml" line="861"/>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="203"/>
        <location filename="../Strings.qml" line="467"/>
        <location filename="../Strings.qml" line="535"/>
        <location filename="../Strings.qml" line="862"/>
        <location filename="../Strings.qml" line="967"/>
        <location filename="../Strings.qml" line="1043"/>
        <source>Delete</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="204"/>
        <location filename="../Strings.qml" line="468"/>
        <location filename="../Strings.qml" line="536"/>
        <location filename="../Strings.qml" line="863"/>
        <source>Backspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="206"/>
        <location filename="../Strings.qml" line="262"/>
        <location filename="../Strings.qml" line="328"/>
        <location filename="../Strings.qml" line="470"/>
        <location filename="../Strings.qml" line="538"/>
        <location filename="../Strings.qml" line="592"/>
        <location filename="../Strings.qml" line="652"/>
        <location filename="../Strings.qml" line="714"/>
        <location filename="../Strings.qml" line="736"/>
        <source>Task View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="207"/>
        <location filename="../Strings.qml" line="263"/>
        <location filename="../Strings.qml" line="329"/>
        <location filename="../Strings.qml" line="471"/>
        <location filename="../Strings.qml" line="539"/>
        <location filename="../Strings.qml" line="593"/>
        <location filename="../Strings.qml" line="653"/>
        <source>Switch Windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="208"/>
        <location filename="../Strings.qml" line="264"/>
        <location filename="../Strings.qml" line="330"/>
        <location filename="../Strings.qml" line="472"/>
        <location filename="../Strings.qml" line="540"/>
        <location filename="../Strings.qml" line="594"/>
        <location filename="../Strings.qml" line="654"/>
        <source>Switch Tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="212"/>
        <location filename="../Strings.qml" line="269"/>
        <location filename="../Strings.qml" line="335"/>
        <location filename="../Strings.qml" line="476"/>
        <location filename="../Strings.qml" line="544"/>
        <location filename="../Strings.qml" line="599"/>
        <location filename="../Strings.qml" line="659"/>
        <location filename="../Strings.qml" line="705"/>
        <location filename="../Strings.qml" line="726"/>
        <source>Mute/Unmute Sound</source>
        <extracomment>Built-in actions of the full-size keyboard&apos;s special keys
----------
Built-in actions of the mid-size keyboard&apos;s special keys</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="213"/>
        <location filename="../Strings.qml" line="270"/>
        <location filename="../Strings.qml" line="336"/>
        <location filename="../Strings.qml" line="477"/>
        <location filename="../Strings.qml" line="545"/>
        <location filename="../Strings.qml" line="600"/>
        <location filename="../Strings.qml" line="660"/>
        <location filename="../Strings.qml" line="708"/>
        <location filename="../Strings.qml" line="729"/>
        <source>Mute/Unmute Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="214"/>
        <location filename="../Strings.qml" line="271"/>
        <location filename="../Strings.qml" line="337"/>
        <location filename="../Strings.qml" line="478"/>
        <location filename="../Strings.qml" line="546"/>
        <location filename="../Strings.qml" line="601"/>
        <location filename="../Strings.qml" line="661"/>
        <location filename="../Strings.qml" line="709"/>
        <location filename="../Strings.qml" line="730"/>
        <source>Previous Track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="215"/>
        <location filename="../Strings.qml" line="272"/>
        <location filename="../Strings.qml" line="338"/>
        <location filename="../Strings.qml" line="479"/>
        <location filename="../Strings.qml" line="547"/>
        <location filename="../Strings.qml" line="602"/>
        <location filename="../Strings.qml" line="662"/>
        <location filename="../Strings.qml" line="710"/>
        <location filename="../Strings.qml" line="731"/>
        <source>Play/Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="216"/>
        <location filename="../Strings.qml" line="273"/>
        <location filename="../Strings.qml" line="339"/>
        <location filename="../Strings.qml" line="480"/>
        <location filename="../Strings.qml" line="548"/>
        <location filename="../Strings.qml" line="603"/>
        <location filename="../Strings.qml" line="663"/>
        <location filename="../Strings.qml" line="711"/>
        <location filename="../Strings.qml" line="732"/>
        <source>Next Track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="217"/>
        <location filename="../Strings.qml" line="274"/>
        <location filename="../Strings.qml" line="340"/>
        <location filename="../Strings.qml" line="481"/>
        <location filename="../Strings.qml" line="549"/>
        <location filename="../Strings.qml" line="604"/>
        <location filename="../Strings.qml" line="664"/>
        <location filename="../Strings.qml" line="713"/>
        <location filename="../Strings.qml" line="734"/>
        <source>Brightness Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="218"/>
        <location filename="../Strings.qml" line="275"/>
        <location filename="../Strings.qml" line="341"/>
        <location filename="../Strings.qml" line="482"/>
        <location filename="../Strings.qml" line="550"/>
        <location filename="../Strings.qml" line="605"/>
        <location filename="../Strings.qml" line="665"/>
        <location filename="../Strings.qml" line="712"/>
        <location filename="../Strings.qml" line="733"/>
        <source>Brightness Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="219"/>
        <location filename="../Strings.qml" line="276"/>
        <location filename="../Strings.qml" line="342"/>
        <location filename="../Strings.qml" line="483"/>
        <location filename="../Strings.qml" line="551"/>
        <location filename="../Strings.qml" line="606"/>
        <location filename="../Strings.qml" line="666"/>
        <source>Snipping Tool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="220"/>
        <location filename="../Strings.qml" line="288"/>
        <location filename="../Strings.qml" line="354"/>
        <location filename="../Strings.qml" line="484"/>
        <location filename="../Strings.qml" line="552"/>
        <location filename="../Strings.qml" line="618"/>
        <location filename="../Strings.qml" line="678"/>
        <location filename="../Strings.qml" line="721"/>
        <location filename="../Strings.qml" line="742"/>
        <source>Lock Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="222"/>
        <location filename="../Strings.qml" line="486"/>
        <location filename="../Strings.qml" line="554"/>
        <source>Open Copilot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="223"/>
        <location filename="../Strings.qml" line="487"/>
        <location filename="../Strings.qml" line="555"/>
        <location filename="../Strings.qml" line="717"/>
        <location filename="../Strings.qml" line="735"/>
        <source>Open Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="224"/>
        <location filename="../Strings.qml" line="289"/>
        <location filename="../Strings.qml" line="355"/>
        <location filename="../Strings.qml" line="488"/>
        <location filename="../Strings.qml" line="556"/>
        <location filename="../Strings.qml" line="619"/>
        <location filename="../Strings.qml" line="679"/>
        <source>Open Action Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="225"/>
        <location filename="../Strings.qml" line="290"/>
        <location filename="../Strings.qml" line="356"/>
        <location filename="../Strings.qml" line="489"/>
        <location filename="../Strings.qml" line="557"/>
        <location filename="../Strings.qml" line="620"/>
        <location filename="../Strings.qml" line="680"/>
        <source>Open Outlook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="226"/>
        <location filename="../Strings.qml" line="291"/>
        <location filename="../Strings.qml" line="357"/>
        <location filename="../Strings.qml" line="490"/>
        <location filename="../Strings.qml" line="558"/>
        <location filename="../Strings.qml" line="621"/>
        <location filename="../Strings.qml" line="681"/>
        <source>Open PowerPoint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="227"/>
        <location filename="../Strings.qml" line="292"/>
        <location filename="../Strings.qml" line="358"/>
        <location filename="../Strings.qml" line="491"/>
        <location filename="../Strings.qml" line="559"/>
        <location filename="../Strings.qml" line="622"/>
        <location filename="../Strings.qml" line="682"/>
        <source>Open Excel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="228"/>
        <location filename="../Strings.qml" line="293"/>
        <location filename="../Strings.qml" line="359"/>
        <location filename="../Strings.qml" line="492"/>
        <location filename="../Strings.qml" line="560"/>
        <location filename="../Strings.qml" line="623"/>
        <location filename="../Strings.qml" line="683"/>
        <source>Open Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="229"/>
        <location filename="../Strings.qml" line="294"/>
        <location filename="../Strings.qml" line="360"/>
        <location filename="../Strings.qml" line="493"/>
        <location filename="../Strings.qml" line="561"/>
        <location filename="../Strings.qml" line="624"/>
        <location filename="../Strings.qml" line="684"/>
        <source>Open OneNote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="230"/>
        <location filename="../Strings.qml" line="295"/>
        <location filename="../Strings.qml" line="361"/>
        <location filename="../Strings.qml" line="494"/>
        <location filename="../Strings.qml" line="562"/>
        <location filename="../Strings.qml" line="625"/>
        <location filename="../Strings.qml" line="685"/>
        <source>Open Teams</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="231"/>
        <location filename="../Strings.qml" line="296"/>
        <location filename="../Strings.qml" line="362"/>
        <location filename="../Strings.qml" line="495"/>
        <location filename="../Strings.qml" line="563"/>
        <location filename="../Strings.qml" line="626"/>
        <location filename="../Strings.qml" line="686"/>
        <source>Open OneDrive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="232"/>
        <location filename="../Strings.qml" line="297"/>
        <location filename="../Strings.qml" line="363"/>
        <location filename="../Strings.qml" line="496"/>
        <location filename="../Strings.qml" line="564"/>
        <location filename="../Strings.qml" line="627"/>
        <location filename="../Strings.qml" line="687"/>
        <source>Open Microsoft 365</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="233"/>
        <location filename="../Strings.qml" line="298"/>
        <location filename="../Strings.qml" line="364"/>
        <location filename="../Strings.qml" line="497"/>
        <location filename="../Strings.qml" line="565"/>
        <location filename="../Strings.qml" line="628"/>
        <location filename="../Strings.qml" line="688"/>
        <source>Open File Explorer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="234"/>
        <location filename="../Strings.qml" line="299"/>
        <location filename="../Strings.qml" line="365"/>
        <location filename="../Strings.qml" line="498"/>
        <location filename="../Strings.qml" line="566"/>
        <location filename="../Strings.qml" line="629"/>
        <location filename="../Strings.qml" line="689"/>
        <source>Open Voice Dictation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="259"/>
        <location filename="../Strings.qml" line="325"/>
        <location filename="../Strings.qml" line="590"/>
        <location filename="../Strings.qml" line="650"/>
        <location filename="../Strings.qml" line="906"/>
        <source>Scroll Lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="260"/>
        <location filename="../Strings.qml" line="326"/>
        <source>Context Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="265"/>
        <location filename="../Strings.qml" line="331"/>
        <location filename="../Strings.qml" line="595"/>
        <location filename="../Strings.qml" line="655"/>
        <source>Zoom In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="266"/>
        <location filename="../Strings.qml" line="332"/>
        <location filename="../Strings.qml" line="596"/>
        <location filename="../Strings.qml" line="656"/>
        <source>Zoom Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="277"/>
        <location filename="../Strings.qml" line="343"/>
        <location filename="../Strings.qml" line="607"/>
        <location filename="../Strings.qml" line="667"/>
        <location filename="../Strings.qml" line="719"/>
        <location filename="../Strings.qml" line="740"/>
        <source>Clear Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="278"/>
        <location filename="../Strings.qml" line="344"/>
        <location filename="../Strings.qml" line="608"/>
        <location filename="../Strings.qml" line="668"/>
        <location filename="../Strings.qml" line="720"/>
        <location filename="../Strings.qml" line="741"/>
        <source>Negative Number Toggle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="279"/>
        <location filename="../Strings.qml" line="345"/>
        <location filename="../Strings.qml" line="609"/>
        <location filename="../Strings.qml" line="669"/>
        <source>Close Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="280"/>
        <location filename="../Strings.qml" line="346"/>
        <location filename="../Strings.qml" line="610"/>
        <location filename="../Strings.qml" line="670"/>
        <source>New Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="281"/>
        <location filename="../Strings.qml" line="347"/>
        <location filename="../Strings.qml" line="611"/>
        <location filename="../Strings.qml" line="671"/>
        <source>Close Browser Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="282"/>
        <location filename="../Strings.qml" line="348"/>
        <location filename="../Strings.qml" line="612"/>
        <location filename="../Strings.qml" line="672"/>
        <source>New Browser Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="283"/>
        <location filename="../Strings.qml" line="349"/>
        <location filename="../Strings.qml" line="613"/>
        <location filename="../Strings.qml" line="673"/>
        <location filename="../Strings.qml" line="889"/>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="284"/>
        <location filename="../Strings.qml" line="350"/>
        <location filename="../Strings.qml" line="614"/>
        <location filename="../Strings.qml" line="674"/>
        <source>Emojis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="285"/>
        <location filename="../Strings.qml" line="351"/>
        <location filename="../Strings.qml" line="615"/>
        <location filename="../Strings.qml" line="675"/>
        <source>Change Keyboard Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="286"/>
        <location filename="../Strings.qml" line="352"/>
        <location filename="../Strings.qml" line="616"/>
        <location filename="../Strings.qml" line="676"/>
        <source>Maximize Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="287"/>
        <location filename="../Strings.qml" line="353"/>
        <location filename="../Strings.qml" line="617"/>
        <location filename="../Strings.qml" line="677"/>
        <source>Minimize Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="300"/>
        <location filename="../Strings.qml" line="366"/>
        <location filename="../Strings.qml" line="630"/>
        <location filename="../Strings.qml" line="690"/>
        <location filename="../Strings.qml" line="718"/>
        <location filename="../Strings.qml" line="739"/>
        <source>Open Calculator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="370"/>
        <location filename="../Strings.qml" line="693"/>
        <source>Left Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="371"/>
        <location filename="../Strings.qml" line="694"/>
        <source>Right Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="373"/>
        <location filename="../Strings.qml" line="696"/>
        <source>Fourth Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="374"/>
        <location filename="../Strings.qml" line="697"/>
        <source>Fifth Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="378"/>
        <location filename="../Strings.qml" line="432"/>
        <location filename="../Strings.qml" line="572"/>
        <location filename="../Strings.qml" line="701"/>
        <source>Open App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="716"/>
        <location filename="../Strings.qml" line="891"/>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="722"/>
        <location filename="../Strings.qml" line="743"/>
        <source>Open AI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="737"/>
        <location filename="../Strings.qml" line="908"/>
        <source>Print Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="747"/>
        <source>Don&apos;t Wait</source>
        <extracomment>Waits after a macro step</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="749"/>
        <source>Wait 1ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="750"/>
        <source>Wait 2ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="751"/>
        <source>Wait 5ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="753"/>
        <source>Wait 10ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="754"/>
        <source>Wait 20ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="755"/>
        <source>Wait 50ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="757"/>
        <source>Wait 100ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="758"/>
        <source>Wait 200ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="759"/>
        <source>Wait 500ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="761"/>
        <source>Wait 1s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="762"/>
        <source>Wait 2s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="763"/>
        <source>Wait 5s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="765"/>
        <source>Wait 10s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="768"/>
        <source>Type</source>
        <extracomment>Label of an action&apos;s type</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="770"/>
        <source>Mouse Click</source>
        <extracomment>Action kind</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="772"/>
        <source>Primary</source>
        <extracomment>Mouse button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="774"/>
        <source>Right</source>
        <extracomment>Mouse button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="776"/>
        <source>Middle</source>
        <extracomment>Mouse button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="782"/>
        <source>Mouse Scroll</source>
        <extracomment>Action kind</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="784"/>
        <source>Up</source>
        <extracomment>Scroll direction</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="786"/>
        <source>Down</source>
        <extracomment>Scroll direction</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="790"/>
        <source>Not assigned</source>
        <extracomment>A key field with no key</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="793"/>
        <source>Key List</source>
        <extracomment>Title of the key chooser</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="795"/>
        <source>Modifiers only</source>
        <extracomment>A key action made of modifiers alone</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="797"/>
        <source>Run Program</source>
        <extracomment>Action kind</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="799"/>
        <source>Program path</source>
        <extracomment>Field label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="801"/>
        <source>Arguments</source>
        <extracomment>Field label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="803"/>
        <location filename="../Strings.qml" line="808"/>
        <source>Shift</source>
        <extracomment>Modifier key
----------
Modifier keys</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="805"/>
        <source>Control</source>
        <extracomment>Modifier key</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="809"/>
        <source>Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="810"/>
        <source>Ctrl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="811"/>
        <source>Win</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="814"/>
        <source>Repetitions</source>
        <extracomment>Title of the repetition chooser</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="817"/>
        <source>Once Only</source>
        <extracomment>How an action repeats</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="818"/>
        <source>Syncronized with Button Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="819"/>
        <source>Hold Down and Auto-Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="820"/>
        <source>As Fast as Possible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="822"/>
        <source>60 Times per Second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="823"/>
        <source>45 Times per Second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="824"/>
        <source>30 Times per Second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="825"/>
        <source>15 Times per Second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="826"/>
        <source>10 Times per Second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="827"/>
        <source>5 Times per Second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="828"/>
        <source>2 Times per Second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="829"/>
        <source>Once Every Second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="830"/>
        <source>Once Every Two Seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="831"/>
        <source>Once Every Three Seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="833"/>
        <source>Repeat 2 Times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="834"/>
        <source>Repeat 3 Times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="835"/>
        <source>Repeat 4 Times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="836"/>
        <source>Repeat 5 Times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="837"/>
        <source>Repeat 6 Times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="838"/>
        <source>Repeat 7 Times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="840"/>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="843"/>
        <source>Apply</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="845"/>
        <source>Cancel</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="847"/>
        <source>Function Keys</source>
        <extracomment>Key group</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="849"/>
        <source>Motion and Editing Keys</source>
        <extracomment>Key group</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="852"/>
        <source>Caps Lock</source>
        <extracomment>Key names</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="853"/>
        <source>Up Arrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="854"/>
        <source>Down Arrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="855"/>
        <source>Left Arrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="856"/>
        <source>Right Arrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="866"/>
        <source>Numeric Pad Keys</source>
        <extracomment>Key group</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="868"/>
        <source>Multimedia Keys</source>
        <extracomment>Key group</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="870"/>
        <source>Special Keys</source>
        <extracomment>Key group</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="872"/>
        <source>Num Lock</source>
        <extracomment>Key name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="874"/>
        <source>NumPad %1</source>
        <extracomment>Name of a numeric-pad digit key; %1 is the digit</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="876"/>
        <source>Decimal</source>
        <extracomment>Numeric-pad key</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="878"/>
        <location filename="../Strings.qml" line="905"/>
        <source>Enter</source>
        <extracomment>Numeric-pad key</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="880"/>
        <source>Internet Browser</source>
        <extracomment>Key group</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="882"/>
        <source>Media Player</source>
        <extracomment>Key group</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="884"/>
        <source>Mail Application</source>
        <extracomment>Key group</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="890"/>
        <location filename="../Strings.qml" line="897"/>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="892"/>
        <source>Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="896"/>
        <location filename="../Strings.qml" line="914"/>
        <source>Play</source>
        <extracomment>Media key names</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="898"/>
        <source>Next track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="899"/>
        <source>Previous track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="903"/>
        <source>Applications Key</source>
        <extracomment>Special key names</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="904"/>
        <source>Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="907"/>
        <source>Escape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="909"/>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="910"/>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="911"/>
        <source>Execute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="912"/>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="913"/>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="918"/>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="919"/>
        <source>Erase EOF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="920"/>
        <source>Attn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="921"/>
        <source>CrSel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="922"/>
        <source>ExSel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="923"/>
        <source>PA1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="928"/>
        <source>Connect a device to start with</source>
        <extracomment>Title of the connect screen</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="930"/>
        <source>Create a&lt;br&gt;configuration</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="932"/>
        <source>Reset to default</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="937"/>
        <location filename="../Strings.qml" line="975"/>
        <source>Scroll</source>
        <extracomment>Title of the scroll settings</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="938"/>
        <source>Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="941"/>
        <source>Browse</source>
        <extracomment>Button that opens a file chooser</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="945"/>
        <source>Driver v. %1</source>
        <extracomment>Driver version; %1 is the version</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="947"/>
        <source>Troubleshoot</source>
        <extracomment>Title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="949"/>
        <source>Reset to factory settings</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="951"/>
        <source>Reset this button</source>
        <extracomment>Button of a button&apos;s action window: gives that one button its default action back</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="953"/>
        <source>Action of %1</source>
        <extracomment>Title of a button&apos;s action window; %1 is the button&apos;s or the key&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="955"/>
        <source>key %1</source>
        <extracomment>A keyboard key in a window&apos;s title; %1 is the key&apos;s caption (F1, 1)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="957"/>
        <source>Provide feedback to Velmora</source>
        <extracomment>Link that writes a mail to the maker</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="959"/>
        <source>We are here to help!</source>
        <extracomment>Title of the support box</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="961"/>
        <source>Visit our website for more information about your favourite device!</source>
        <extracomment>Link</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="963"/>
        <source>Application Specific</source>
        <extracomment>Title of the application specific tab</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="965"/>
        <location filename="../Strings.qml" line="1029"/>
        <source>New</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="971"/>
        <source>Buttons</source>
        <extracomment>Title of the buttons tab of a device without a wheel</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="973"/>
        <source>Keys</source>
        <extracomment>Title of the keys tab</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="977"/>
        <source>Set how far one step of the wheel scrolls.</source>
        <extracomment>Description of the scroll speed</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="979"/>
        <source>Scroll Speed</source>
        <extracomment>Slider label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="981"/>
        <source>Invert scroll direction</source>
        <extracomment>Check box</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="983"/>
        <source>Are you sure you want to reset? You won&apos;t be able to get this back!</source>
        <extracomment>Question before a factory reset</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="985"/>
        <source>Set Up</source>
        <extracomment>Title of the set-up tab</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="987"/>
        <source>Watch the videos to learn about:</source>
        <extracomment>Description of the set-up tab</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="989"/>
        <source>Watch the new set up videos online!</source>
        <extracomment>Set-up instructions</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="991"/>
        <source>Setting up your Ferrando</source>
        <extracomment>Title of a set-up video</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="993"/>
        <source>Setting up your Velmora Mouse</source>
        <extracomment>Title of a set-up video</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="995"/>
        <source>Setting up your Drevano Kelvo</source>
        <extracomment>Title of a set-up video</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="997"/>
        <source>Setting up your Skelvano Kelvo</source>
        <extracomment>Title of a set-up video</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="999"/>
        <source>Setting up your Drevano VESKER</source>
        <extracomment>Title of a set-up video</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1001"/>
        <source>Setting up your Halvern Full-Size keyboard</source>
        <extracomment>Title of a set-up video</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1003"/>
        <source>Setting up your wired Halvern Mid-Size keyboard</source>
        <extracomment>Title of a set-up video</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1005"/>
        <source>Setting up your wireless Halvern Mid-Size keyboard</source>
        <extracomment>Title of a set-up video</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1007"/>
        <source>Setting up your wired Velmora Touch</source>
        <extracomment>Title of a set-up video</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1009"/>
        <source>Setting up your wireless Velmora Touch</source>
        <extracomment>Title of a set-up video</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1011"/>
        <source>Quick start guide for the Velmora Mouse</source>
        <extracomment>Link to a guide</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1013"/>
        <source>Quick start guide for the Drevano mice</source>
        <extracomment>Link to a guide</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1025"/>
        <source>Run Macro / Key Composer</source>
        <extracomment>Title of the macro window</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1027"/>
        <source>Macro selection</source>
        <extracomment>Label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1031"/>
        <source>Write a name for the macro</source>
        <extracomment>Title of the box asking for a macro name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1033"/>
        <source>Are you sure you want to delete this macro?</source>
        <extracomment>Question</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1035"/>
        <source>Macro &quot;%1&quot;</source>
        <extracomment>Under the question of a macro&apos;s deletion; %1 is the macro&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1037"/>
        <source>A button runs the macro &quot;%1&quot;: after the deletion that button does nothing.</source>
        <extracomment>Under the question of a macro&apos;s deletion when a button runs the macro; %1 is the macro&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1039"/>
        <source>Macro name already exists</source>
        <extracomment>Error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1041"/>
        <source>Rename</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1045"/>
        <source>Action Sequence</source>
        <extracomment>Title of a macro&apos;s steps</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1049"/>
        <source>Add Group</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1051"/>
        <source>Remove Group</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1053"/>
        <source>Add Action</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1055"/>
        <source>Remove Action</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1057"/>
        <source>Click to edit</source>
        <extracomment>Shown over a button of the product picture</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1060"/>
        <source>Choose Language</source>
        <extracomment>Language chooser: a title, an empty row, then each language&apos;s name in the current language</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1104"/>
        <source>Do you want to reset to default?&lt;br&gt;The settings of all devices, every program profile and every macro will be removed.</source>
        <extracomment>Question of the factory reset, which clears the whole configuration</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1110"/>
        <source>Do you want to delete &quot;%1&quot; configuration?</source>
        <extracomment>Question; %1 is the program configuration&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1129"/>
        <source>Reset to factory settings complete!&lt;br&gt;The settings of all devices, the program profiles and the macros were removed.</source>
        <extracomment>Message after a factory reset</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1051"/>
        <source></source>
        <translation></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1062"/>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1063"/>
        <source>French</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1064"/>
        <source>German</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1065"/>
        <source>Italian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1066"/>
        <source>Japanese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1067"/>
        <source>Dutch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1068"/>
        <source>Portuguese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1069"/>
        <source>Spanish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1070"/>
        <source>Norwegian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1071"/>
        <source>Swedish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1072"/>
        <source>Finnish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1073"/>
        <source>Danish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1082"/>
        <source>Click to Edit</source>
        <extracomment>Shown on a hovered key row</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1084"/>
        <source>Edit</source>
        <extracomment>Shown on a key row</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1086"/>
        <source>No program is at this path yet. It is kept and runs once the program is installed there.</source>
        <extracomment>Under a program path that names no program on this computer</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1088"/>
        <source>Choose an application</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1090"/>
        <source>Configuration details</source>
        <extracomment>Title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1092"/>
        <source>A configuration with this name already exists.</source>
        <extracomment>Error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1094"/>
        <source>A configuration for this application already exists.</source>
        <extracomment>Error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1096"/>
        <source>Configuration name</source>
        <extracomment>Field label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1098"/>
        <source>Application</source>
        <extracomment>Field label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1100"/>
        <source>Yes</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1102"/>
        <source>No</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1106"/>
        <source>Do you want to reset to default &quot;%1&quot; configuration for %2?</source>
        <extracomment>Question</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1108"/>
        <source>DEFAULT</source>
        <extracomment>Name of the configuration for all applications</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1112"/>
        <source>End of Bar Detection</source>
        <extracomment>Title of the cursor drift setting</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1114"/>
        <source>Choose how the cursor keeps moving when your finger reaches the end of the rolling bar.</source>
        <extracomment>Explanation of the cursor drift setting</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1116"/>
        <source>Cursor Drift</source>
        <extracomment>Slider label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1119"/>
        <source>Download updates without asking</source>
        <extracomment>Check box</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1121"/>
        <source>Install updates without asking</source>
        <extracomment>Check box</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1123"/>
        <source>Keep my configuration in sync with my account</source>
        <extracomment>Check box</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1125"/>
        <source>Check for updates automatically</source>
        <extracomment>Check box</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1127"/>
        <source>Check for updates every (hours)</source>
        <extracomment>Field label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1131"/>
        <source>Ok</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1133"/>
        <source>Welcome back, </source>
        <extracomment>Greeting before the user&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1135"/>
        <location filename="../Strings.qml" line="1141"/>
        <source>Email</source>
        <extracomment>Field label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1137"/>
        <source>Account information</source>
        <extracomment>Title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1139"/>
        <source>Username</source>
        <extracomment>Field label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1143"/>
        <source>First name</source>
        <extracomment>Field label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1145"/>
        <source>Last name</source>
        <extracomment>Field label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1147"/>
        <source>Forgot password?</source>
        <extracomment>Link</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1149"/>
        <source>Sync configuration</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1151"/>
        <source>Delete account</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1153"/>
        <source>Your Velmora Labs account will be deleted permanently.&lt;br&gt;Are you sure you want to delete your account?</source>
        <extracomment>Question</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1155"/>
        <source>Sign in</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1157"/>
        <source>Sign out</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1159"/>
        <source>or sign in with</source>
        <extracomment>Label before the other sign-in services</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1161"/>
        <source>Microsoft</source>
        <extracomment>Sign-in service</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1163"/>
        <source>Google</source>
        <extracomment>Sign-in service</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1165"/>
        <source>Create a new account</source>
        <extracomment>Link</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1167"/>
        <source>The application&apos;s configuration was deleted.</source>
        <extracomment>Message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1169"/>
        <source>Device configuration reset to factory settings complete!</source>
        <extracomment>Message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1171"/>
        <source>Select a program</source>
        <extracomment>Title of the program chooser</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1173"/>
        <source>This configuration has no primary click assigned to any button. This would prevent the device to operate correctly in your system.
Do you wish to proceed?</source>
        <extracomment>Warning before saving a configuration without a primary click</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1176"/>
        <location filename="../Strings.qml" line="1197"/>
        <source>F1</source>
        <extracomment>Key captions of the full-size keyboard
----------
Key captions of the mid-size keyboard</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1177"/>
        <location filename="../Strings.qml" line="1198"/>
        <source>F2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1178"/>
        <location filename="../Strings.qml" line="1199"/>
        <source>F3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1179"/>
        <location filename="../Strings.qml" line="1200"/>
        <source>F4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1180"/>
        <location filename="../Strings.qml" line="1201"/>
        <source>F5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1181"/>
        <location filename="../Strings.qml" line="1202"/>
        <source>F6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1182"/>
        <location filename="../Strings.qml" line="1203"/>
        <source>F7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1183"/>
        <location filename="../Strings.qml" line="1204"/>
        <source>F8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1184"/>
        <location filename="../Strings.qml" line="1205"/>
        <source>F9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1185"/>
        <location filename="../Strings.qml" line="1206"/>
        <source>F10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1186"/>
        <location filename="../Strings.qml" line="1207"/>
        <source>F11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1187"/>
        <location filename="../Strings.qml" line="1208"/>
        <source>F12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1188"/>
        <location filename="../Strings.qml" line="1209"/>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1189"/>
        <location filename="../Strings.qml" line="1210"/>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1190"/>
        <location filename="../Strings.qml" line="1211"/>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1191"/>
        <location filename="../Strings.qml" line="1212"/>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1192"/>
        <location filename="../Strings.qml" line="1213"/>
        <source>5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1193"/>
        <source>6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1216"/>
        <source>Update firmware</source>
        <extracomment>Title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1218"/>
        <source>Automatic firmware update</source>
        <extracomment>Option</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1220"/>
        <source>Manual firmware update</source>
        <extracomment>Option</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1222"/>
        <source>Select the firmware update file</source>
        <extracomment>Label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1224"/>
        <source>Please choose firmware file</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1226"/>
        <source>Start Update</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1228"/>
        <source>Check for notifications every (minutes)</source>
        <extracomment>Field label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1237"/>
        <source>Check for updates</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1239"/>
        <source>Checking for updates...</source>
        <extracomment>Progress</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1241"/>
        <source>Checking for updates took too long. Please try again later.</source>
        <extracomment>Error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1243"/>
        <source>The update check failed.</source>
        <extracomment>Error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1245"/>
        <source>A new software version is available.&lt;br&gt;Do you want to download it?</source>
        <extracomment>Question</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1247"/>
        <source>Downloading the software update...</source>
        <extracomment>Progress</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1249"/>
        <source>The software update was canceled.</source>
        <extracomment>Message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1251"/>
        <source>Your local config is different than your cloud config. Last sync data: Date: %1, Config Version: %2.
Which config version do you want to keep?</source>
        <extracomment>Question; %1 is the date, %2 the configuration version</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1253"/>
        <source>Get Cloud Config</source>
        <extracomment>Answer</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1255"/>
        <source>Keep Local Config&lt;br&gt;and update Cloud</source>
        <extracomment>Answer</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1257"/>
        <source>Do you want to upload your configuration to the cloud?</source>
        <extracomment>Question</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1259"/>
        <source>The configuration in the cloud was reset to default. Do you want to reset your local configuration too?</source>
        <extracomment>Question</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1261"/>
        <source>The configuration in the cloud cannot be read. Do you want to replace it with your local configuration?</source>
        <extracomment>Question</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1263"/>
        <source>Your local configuration cannot be read. Do you want to replace it with the configuration in the cloud?</source>
        <extracomment>Question</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1265"/>
        <source>Downloading the configuration from the cloud...</source>
        <extracomment>Progress</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1267"/>
        <source>The configuration download was canceled.</source>
        <extracomment>Message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1269"/>
        <source>Uploading the configuration to the cloud...</source>
        <extracomment>Progress</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1271"/>
        <source>The configuration upload was canceled.</source>
        <extracomment>Message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1273"/>
        <source>The configuration was reset.</source>
        <extracomment>Message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1275"/>
        <source>The configuration sync failed.</source>
        <extracomment>Error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1277"/>
        <source>The configuration upload failed.</source>
        <extracomment>Error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1279"/>
        <source>The configuration download failed.</source>
        <extracomment>Error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1281"/>
        <source>Settings synced!</source>
        <extracomment>Message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1283"/>
        <source>The new software version is downloaded and ready to be installed!&lt;br&gt;Do you want to install it?</source>
        <extracomment>Question</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1285"/>
        <source>Your software is up to date.</source>
        <extracomment>Message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1287"/>
        <source>DPI Level</source>
        <extracomment>Slider label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1289"/>
        <source>Waiting for the device to confirm the new level...</source>
        <extracomment>Under the DPI slider while the device has not yet confirmed the chosen level</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1291"/>
        <source>The device did not confirm the new level; it keeps the level shown.</source>
        <extracomment>Under the DPI slider when the device did not confirm the chosen level</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1293"/>
        <source>A new firmware version is available for your device.&lt;br&gt;Do you want to download it?</source>
        <extracomment>Question</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1295"/>
        <source>Downloading the firmware update...</source>
        <extracomment>Progress</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1297"/>
        <source>The firmware download was canceled.</source>
        <extracomment>Message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1299"/>
        <source>The firmware download failed.</source>
        <extracomment>Error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1301"/>
        <source>New firmware version is downloaded and ready to be installed!&lt;br&gt;Do you want to install it?&lt;br&gt;(You can rollback your device firmware on anytime using manual firmware update)</source>
        <extracomment>Question</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1303"/>
        <source>No device that can take a firmware update was found.</source>
        <extracomment>Error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1305"/>
        <source>Connect only one device to update its firmware.</source>
        <extracomment>Error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1307"/>
        <source>Connect the device over the wire to update its firmware.</source>
        <extracomment>Error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1309"/>
        <source>Your Velmora Labs Software has been updated.&lt;br&gt;Please restart your computer to complete the software update process.</source>
        <extracomment>Message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1311"/>
        <source>Restart now</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1313"/>
        <source>Restart later</source>
        <extracomment>Button</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1315"/>
        <source>No notifications</source>
        <extracomment>Shown in an empty notification list</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1317"/>
        <source>Unable to put device in flash mode.&lt;br&gt;Do you want to try to put device in flash mode using manual steps?</source>
        <extracomment>Question</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1320"/>
        <source>Put your device in flash mode according to online FAQ...</source>
        <extracomment>Messages of a firmware update, indexed by message number</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1321"/>
        <source>Invalid firmware update file or no firmware update available!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1322"/>
        <source>To be able to firmware upgrade your device, you should connect it over wire.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1323"/>
        <source>To be able to firmware flash a device you should have only one product connected over the wire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1324"/>
        <source>Waiting for flash mode device...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1325"/>
        <source>Could not set proxy blanket!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1326"/>
        <source>Couldn&apos;t connect to service!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1327"/>
        <source>Instantiation of device conection locator failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1328"/>
        <source>Security initialization failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1329"/>
        <source>COM initialization failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1330"/>
        <source>Found DFU device: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1331"/>
        <source>Start flashing process...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1332"/>
        <source>Unable to find any device in flashing mode!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1333"/>
        <source>Invalid firmware upgrade file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1334"/>
        <source>Flash process COMPLETED!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1335"/>
        <source>Flashing process started - please do not disconnect your device!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Strings.qml" line="1336"/>
        <source>Flash process FAILED!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
