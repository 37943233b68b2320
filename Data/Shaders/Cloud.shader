Shader "World/Cloud" { Properties { _Color ("Colour", Color) = (1,1,1,1) } SubShader { Tags { "RenderType"="Opaque" } Pass { Lighting Off Fog { Mode Off } Color [_Color] } } }
